#include "observations/observation_record.h"

#include "platform/bytes.h"
#include "platform/pascal_text.h"
#include "platform/real48.h"

namespace {

// Byte offsets of the fields; the remark lines follow each other 51 bytes apart.
constexpr std::size_t kNameAt = 0;
constexpr std::size_t kDesignationAt = 33;
constexpr std::size_t kYearAt = 46;
constexpr std::size_t kMonthAt = 48;
constexpr std::size_t kDayAt = 50;
constexpr std::size_t kThousandthsAt = 52;
constexpr std::size_t kMethodAt = 58;
constexpr std::size_t kInstrumentAt = 60;
constexpr std::size_t kCondensationAt = 62;
constexpr std::size_t kReferenceAt = 65;
constexpr std::size_t kFocalRatioAt = 68;
constexpr std::size_t kComaAt = 71;
constexpr std::size_t kTailAt = 77;
constexpr std::size_t kObserverCodeAt = 83;
constexpr std::size_t kBrightnessAt = 89;
constexpr std::size_t kApertureAt = 96;
constexpr std::size_t kMagnificationAt = 101;
constexpr std::size_t kPositionAngleAt = 106;
constexpr std::size_t kFstAt = 111;
constexpr std::size_t kRemarksAt = 116;

constexpr std::size_t kRemarkSize = CountedString<50>::kStoredSize;
static_assert(kFstAt + CountedString<4>::kStoredSize == kRemarksAt);
static_assert(kRemarksAt + 4 * kRemarkSize == kObservationRecordSize);

}  // namespace

ObservationRecordBytes EncodeObservationRecord(const ObservationRecord& record) {
  ObservationRecordBytes bytes{};
  std::uint8_t* const b = bytes.data();
  record.comet_name.Store(b + kNameAt);
  record.provisional_designation.Store(b + kDesignationAt);
  PutInteger(b + kYearAt, record.obs_year);
  PutInteger(b + kMonthAt, record.obs_month);
  PutInteger(b + kDayAt, record.obs_day);
  PutReal48(b + kThousandthsAt, record.day_thousandths);
  record.magnitude_method.Store(b + kMethodAt);
  record.instrument_type.Store(b + kInstrumentAt);
  record.degree_of_condensation.Store(b + kCondensationAt);
  record.magnitude_reference.Store(b + kReferenceAt);
  record.focal_ratio.Store(b + kFocalRatioAt);
  record.coma_diameter.Store(b + kComaAt);
  record.tail_length.Store(b + kTailAt);
  record.observer_code.Store(b + kObserverCodeAt);
  record.brightness.Store(b + kBrightnessAt);
  record.aperture.Store(b + kApertureAt);
  record.magnification.Store(b + kMagnificationAt);
  record.tail_position_angle.Store(b + kPositionAngleAt);
  record.fst.Store(b + kFstAt);
  for (std::size_t i = 0; i < record.remarks.size(); ++i) record.remarks[i].Store(b + kRemarksAt + i * kRemarkSize);
  return bytes;
}

ObservationRecord DecodeObservationRecord(const ObservationRecordBytes& bytes) {
  const std::uint8_t* const b = bytes.data();
  ObservationRecord record;
  record.comet_name = CountedString<32>::Load(b + kNameAt);
  record.provisional_designation = CountedString<12>::Load(b + kDesignationAt);
  record.obs_year = GetInteger(b + kYearAt);
  record.obs_month = GetInteger(b + kMonthAt);
  record.obs_day = GetInteger(b + kDayAt);
  record.day_thousandths = GetReal48(b + kThousandthsAt);
  record.magnitude_method = CountedString<1>::Load(b + kMethodAt);
  record.instrument_type = CountedString<1>::Load(b + kInstrumentAt);
  record.degree_of_condensation = CountedString<2>::Load(b + kCondensationAt);
  record.magnitude_reference = CountedString<2>::Load(b + kReferenceAt);
  record.focal_ratio = CountedString<2>::Load(b + kFocalRatioAt);
  record.coma_diameter = CountedString<5>::Load(b + kComaAt);
  record.tail_length = CountedString<5>::Load(b + kTailAt);
  record.observer_code = CountedString<5>::Load(b + kObserverCodeAt);
  record.brightness = CountedString<6>::Load(b + kBrightnessAt);
  record.aperture = CountedString<4>::Load(b + kApertureAt);
  record.magnification = CountedString<4>::Load(b + kMagnificationAt);
  record.tail_position_angle = CountedString<4>::Load(b + kPositionAngleAt);
  record.fst = CountedString<4>::Load(b + kFstAt);
  for (std::size_t i = 0; i < record.remarks.size(); ++i)
    record.remarks[i] = CountedString<50>::Load(b + kRemarksAt + i * kRemarkSize);
  return record;
}

std::string ObservationsFilePath(std::string_view directory, std::string_view name) {
  return DataFilePath(directory, name);
}

ObservationRecord ReadObservationRecord(RecordFile& file, std::int32_t n) {
  return DecodeObservationRecord(ReadRecordBytes<ObservationRecordBytes>(file, n));
}

void WriteObservationRecord(RecordFile& file, std::int32_t n, const ObservationRecord& record) {
  WriteRecordBytes(file, n, EncodeObservationRecord(record));
}

ObservationRecord PlaceholderObservation() {
  ObservationRecord record;
  record.obs_year = 1995;
  record.obs_month = 1;
  record.obs_day = 1;
  return record;
}

BrightnessParts SplitBrightness(std::string_view stored) {
  BrightnessParts parts{WithoutBlanks(stored), false, false};
  parts.fainter = parts.number.starts_with('[');
  if (parts.fainter) parts.number.erase(0, 1);
  parts.uncertain = parts.number.ends_with(':');
  if (parts.uncertain) parts.number.pop_back();
  return parts;
}
