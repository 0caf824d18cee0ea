// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/comet_record.h"

#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "platform/record_fields.h"
#include "platform/record_file.h"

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

constexpr std::size_t kRemarkSize = CountedString<40>::kStoredSize;
static_assert(kRemarksAt + 4 * kRemarkSize == kPeriodAt);
static_assert(kYearAt + 2 == kCometRecordSize);

constexpr std::size_t kNameWidth = 32;
constexpr std::size_t kDesignationWidth = 12;
constexpr std::size_t kDateWidth = 10;

// Every field once, with its offset; Record is the record, const or not.
template <typename Record, typename Visit>
void ForEachField(Record& r, Visit visit) {
  visit(kNameAt, r.comet_name);
  visit(kDesignationAt, r.provisional_designation);
  visit(kDiscoveryAt, r.discovery_date);
  visit(kEpochAt, r.epoch_text);
  for (std::size_t i = 0; i < r.remarks.size(); ++i) visit(kRemarksAt + i * kRemarkSize, r.remarks[i]);
  visit(68, r.return_year);
  visit(kPeriodAt, r.period_years);
  visit(244, r.equinox);
  visit(250, r.perihelion_distance);
  visit(256, r.eccentricity);
  visit(262, r.arg_perihelion);
  visit(268, r.ascending_node);
  visit(274, r.inclination);
  visit(280, r.magnitude_m0);
  visit(286, r.magnitude_n);
  visit(292, r.perihelion_day);
  visit(kMonthAt, r.perihelion_month);
  visit(kYearAt, r.perihelion_year);
}

}  // namespace

CometRecordBytes EncodeCometRecord(const CometRecord& record) {
  return EncodeFields<kCometRecordSize>(record, [](const auto& r, auto visit) { ForEachField(r, visit); });
}

CometRecord DecodeCometRecord(const CometRecordBytes& bytes) {
  return DecodeFields<CometRecord>(bytes, [](auto& r, auto visit) { ForEachField(r, visit); });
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

std::string CometTitle(const CometRecord& comet) {
  const std::string name = Utf8Trimmed(comet.comet_name), designation = Utf8Trimmed(comet.provisional_designation);
  if (name.empty()) return designation;
  return designation.empty() ? name : name + " (" + designation + ")";
}
