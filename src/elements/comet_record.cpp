#include "elements/comet_record.h"

#include "platform/bytes.h"
#include "platform/pascal_text.h"
#include "platform/real48.h"

namespace {

// Byte offsets of the texts and integers; the remark lines follow each other
// 41 bytes apart.
constexpr std::size_t kNameAt = 0;
constexpr std::size_t kDesignationAt = 33;
constexpr std::size_t kDiscoveryAt = 46;
constexpr std::size_t kEpochAt = 57;
constexpr std::size_t kRemarksAt = 74;
constexpr std::size_t kPeriodAt = 238;
constexpr std::size_t kMonthAt = 298;
constexpr std::size_t kYearAt = 300;

// The reals, each at its offset, for writing and reading alike.
struct RealAt {
  std::size_t offset;
  double CometRecord::*field;
};
constexpr RealAt kReals[] = {
    {68, &CometRecord::return_year},     {kPeriodAt, &CometRecord::period_years},
    {244, &CometRecord::equinox},        {250, &CometRecord::perihelion_distance},
    {256, &CometRecord::eccentricity},   {262, &CometRecord::arg_perihelion},
    {268, &CometRecord::ascending_node}, {274, &CometRecord::inclination},
    {280, &CometRecord::magnitude_m0},   {286, &CometRecord::magnitude_n},
    {292, &CometRecord::perihelion_day},
};

constexpr std::size_t kRemarkSize = CountedString<40>::kStoredSize;
static_assert(kRemarksAt + 4 * kRemarkSize == kPeriodAt);
static_assert(kYearAt + 2 == kCometRecordSize);

constexpr std::size_t kNameWidth = 32;
constexpr std::size_t kDesignationWidth = 12;
constexpr std::size_t kDateWidth = 10;

}  // namespace

CometRecordBytes EncodeCometRecord(const CometRecord& record) {
  CometRecordBytes bytes{};
  std::uint8_t* const b = bytes.data();
  record.comet_name.Store(b + kNameAt);
  record.provisional_designation.Store(b + kDesignationAt);
  record.discovery_date.Store(b + kDiscoveryAt);
  record.epoch_text.Store(b + kEpochAt);
  for (std::size_t i = 0; i < record.remarks.size(); ++i) record.remarks[i].Store(b + kRemarksAt + i * kRemarkSize);
  for (const RealAt& real : kReals) PutReal48(b + real.offset, record.*real.field);
  PutInteger(b + kMonthAt, record.perihelion_month);
  PutInteger(b + kYearAt, record.perihelion_year);
  return bytes;
}

CometRecord DecodeCometRecord(const CometRecordBytes& bytes) {
  const std::uint8_t* const b = bytes.data();
  CometRecord record;
  record.comet_name = CountedString<32>::Load(b + kNameAt);
  record.provisional_designation = CountedString<12>::Load(b + kDesignationAt);
  record.discovery_date = CountedString<10>::Load(b + kDiscoveryAt);
  record.epoch_text = CountedString<10>::Load(b + kEpochAt);
  for (std::size_t i = 0; i < record.remarks.size(); ++i)
    record.remarks[i] = CountedString<40>::Load(b + kRemarksAt + i * kRemarkSize);
  for (const RealAt& real : kReals) record.*real.field = GetReal48(b + real.offset);
  record.perihelion_month = GetInteger(b + kMonthAt);
  record.perihelion_year = GetInteger(b + kYearAt);
  return record;
}

std::string ElementsFilePath(std::string_view directory, std::string_view name) {
  return DataFilePath(directory, name);
}

CometRecord ReadCometRecord(RecordFile& file, std::int32_t n) {
  return DecodeCometRecord(ReadRecordBytes<CometRecordBytes>(file, n));
}

void WriteCometRecord(RecordFile& file, std::int32_t n, const CometRecord& record) {
  WriteRecordBytes(file, n, EncodeCometRecord(record));
}

std::string PadCometName(std::string_view name) { return PadRight(name, kNameWidth); }

std::string PadDesignation(std::string_view designation) {
  // A short number such as "2P" stays as typed; only texts of four characters
  // and more, and the empty one, fill the field.
  if (!designation.empty() && designation.size() <= 3) return std::string(designation);
  return PadRight(designation, kDesignationWidth);
}

std::string PadDateText(std::string_view text) { return PadRight(text, kDateWidth); }
