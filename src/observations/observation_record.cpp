// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_record.h"

#include <algorithm>
#include <cmath>

#include "platform/pascal_text.h"
#include "platform/record_fields.h"
#include "platform/record_file.h"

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

// Every field once, with its offset; Record is the record, const or not.
template <typename Record, typename Visit>
void ForEachField(Record& r, Visit visit) {
  visit(kNameAt, r.comet_name);
  visit(kDesignationAt, r.provisional_designation);
  visit(kYearAt, r.obs_year);
  visit(kMonthAt, r.obs_month);
  visit(kDayAt, r.obs_day);
  visit(kThousandthsAt, r.day_thousandths);
  visit(kMethodAt, r.magnitude_method);
  visit(kInstrumentAt, r.instrument_type);
  visit(kCondensationAt, r.degree_of_condensation);
  visit(kReferenceAt, r.magnitude_reference);
  visit(kFocalRatioAt, r.focal_ratio);
  visit(kComaAt, r.coma_diameter);
  visit(kTailAt, r.tail_length);
  visit(kObserverCodeAt, r.observer_code);
  visit(kBrightnessAt, r.brightness);
  visit(kApertureAt, r.aperture);
  visit(kMagnificationAt, r.magnification);
  visit(kPositionAngleAt, r.tail_position_angle);
  visit(kFstAt, r.fst);
  for (std::size_t i = 0; i < r.remarks.size(); ++i) visit(kRemarksAt + i * kRemarkSize, r.remarks[i]);
}

}  // namespace

ObservationRecordBytes EncodeObservationRecord(const ObservationRecord& record) {
  return EncodeFields<kObservationRecordSize>(record, [](const auto& r, auto visit) { ForEachField(r, visit); });
}

ObservationRecord DecodeObservationRecord(const ObservationRecordBytes& bytes) {
  return DecodeFields<ObservationRecord>(bytes, [](auto& r, auto visit) { ForEachField(r, visit); });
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

double ObservationTime(const ObservationRecord& o) {
  return ((o.obs_year * 100.0 + o.obs_month) * 100.0 + o.obs_day) * 1000.0 + o.day_thousandths;
}

int DayHundredths(double day_thousandths) {
  const long t = std::lround(std::clamp(day_thousandths, 0.0, 999.0));
  const long tenths = t / 100;
  const long hundredths = std::min(t / 10 % 10 + (t % 10 >= 5 ? 1 : 0), 9L);
  return static_cast<int>(std::max(tenths * 10 + hundredths, 1L));
}
