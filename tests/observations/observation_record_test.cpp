// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/record_file.h"
#include "platform/test_doubles.h"

namespace {

using namespace std::literals;

// One full record, every field distinct.
ObservationRecord FullRecord() {
  ObservationRecord r;
  r.comet_name = "Tsuchinshan-ATLAS";
  r.provisional_designation = "C/2023 A3";
  r.obs_year = 2024;
  r.obs_month = 10;
  r.obs_day = 12;
  r.day_thousandths = 521;
  r.magnitude_method = "S";
  r.instrument_type = "B";
  r.degree_of_condensation = "6/";
  r.magnitude_reference = "TK";
  r.focal_ratio = "10";
  r.coma_diameter = ">10.0";
  r.tail_length = ">1.5 ";
  r.observer_code = "LOV01";
  r.brightness = "[11.5:";
  r.aperture = "5.0 ";
  r.magnification = "20";
  r.tail_position_angle = "245";
  r.fst = "123";
  r.remarks = {"clear", "", "x", "01234567890123456789012345678901234567890123456789"};
  return r;
}

// Where each field of FullRecord() lands, written out by hand from the
// layout: offset, then the bytes from there on. Every byte not listed is 0
// (text bytes beyond the length too). The time 521 is 1.017578125 x 2^9: the
// exponent 9 + 129 is 8A, the 39-bit fraction 9 x 2^30 is 00 00 00 40 02.
struct FieldBytes {
  const char* field;
  std::size_t offset;
  std::string_view bytes;
};
const FieldBytes kFullRecordFields[] = {
    {"comet_name", 0,
     "\x11"
     "Tsuchinshan-ATLAS"sv},
    {"provisional_designation", 33,
     "\x09"
     "C/2023 A3"sv},
    {"obs_year", 46, "\xE8\x07"sv},
    {"obs_month", 48, "\x0A\x00"sv},
    {"obs_day", 50, "\x0C\x00"sv},
    {"day_thousandths", 52, "\x8A\x00\x00\x00\x40\x02"sv},
    {"magnitude_method", 58, "\x01S"sv},
    {"instrument_type", 60,
     "\x01"
     "B"sv},
    {"degree_of_condensation", 62,
     "\x02"
     "6/"sv},
    {"magnitude_reference", 65, "\x02TK"sv},
    {"focal_ratio", 68,
     "\x02"
     "10"sv},
    {"coma_diameter", 71, "\x05>10.0"sv},
    {"tail_length", 77, "\x05>1.5 "sv},
    {"observer_code", 83, "\x05LOV01"sv},
    {"brightness", 89, "\x06[11.5:"sv},
    {"aperture", 96,
     "\x04"
     "5.0 "sv},
    {"magnification", 101,
     "\x02"
     "20"sv},
    {"tail_position_angle", 106,
     "\x03"
     "245"sv},
    {"fst", 111,
     "\x03"
     "123"sv},
    {"remarks line 1", 116,
     "\x05"
     "clear"sv},
    {"remarks line 2", 167, "\x00"sv},
    {"remarks line 3", 218, "\x01x"sv},
    {"remarks line 4", 269,
     "\x32"
     "01234567890123456789012345678901234567890123456789"sv},
};

TEST(ObservationRecord, EveryFieldSitsAtItsOffset) {
  const ObservationRecordBytes bytes = EncodeObservationRecord(FullRecord());
  std::vector<bool> listed(kObservationRecordSize, false);
  for (const FieldBytes& f : kFullRecordFields) {
    const std::string_view stored(reinterpret_cast<const char*>(bytes.data()) + f.offset, f.bytes.size());
    EXPECT_EQ(stored, f.bytes) << f.field << " at " << f.offset;
    for (std::size_t i = 0; i < f.bytes.size(); ++i) listed[f.offset + i] = true;
  }
  for (std::size_t i = 0; i < kObservationRecordSize; ++i) {
    if (!listed[i]) {
      EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
  }
}

TEST(ObservationRecord, DecodingGivesBackWhatWasEncoded) {
  // With the writing pinned to the offsets and every field distinct, reading
  // is right when what it reads writes back to the same bytes.
  const ObservationRecordBytes bytes = EncodeObservationRecord(FullRecord());
  const ObservationRecord read = DecodeObservationRecord(bytes);
  EXPECT_EQ(EncodeObservationRecord(read), bytes);
  EXPECT_EQ(read.provisional_designation, "C/2023 A3");
  EXPECT_EQ(read.day_thousandths, 521);
  EXPECT_EQ(read.obs_month, 10);
  EXPECT_EQ(read.remarks[3].size(), 50u);
}

TEST(ObservationRecord, DamagedBytesDecodeWithinTheirFields) {
  // Every length byte 255, the time with exponent 255 and all fraction bits set.
  ObservationRecordBytes damaged;
  damaged.fill(0xFF);
  const ObservationRecord r = DecodeObservationRecord(damaged);
  EXPECT_EQ(r.comet_name.size(), 32u);
  EXPECT_EQ(r.provisional_designation.size(), 12u);
  EXPECT_EQ(r.magnitude_method.size(), 1u);
  EXPECT_EQ(r.brightness.size(), 6u);
  EXPECT_EQ(r.fst.size(), 4u);
  for (const auto& remark : r.remarks) EXPECT_EQ(remark.size(), 50u);
  EXPECT_TRUE(std::isfinite(r.day_thousandths));
  EXPECT_EQ(r.obs_year, -1);
  // Written back, the texts carry sound length bytes.
  const ObservationRecordBytes rewritten = EncodeObservationRecord(r);
  for (const auto& [offset, capacity] : {std::pair{0, 32}, {33, 12}, {58, 1}, {71, 5}, {89, 6}, {111, 4}, {269, 50}})
    EXPECT_EQ(rewritten[offset], capacity) << "length byte at " << offset;
}

TEST(ObservationRecord, PlaceholderOfANewFile) {
  ObservationRecordBytes expected{};
  expected[46] = 0xCB;  // 1995
  expected[47] = 0x07;
  expected[48] = 1;  // January
  expected[50] = 1;  // the 1st, at 0 h: day_thousandths 0 is six zero bytes
  EXPECT_EQ(EncodeObservationRecord(PlaceholderObservation()), expected);
}

TEST(ObservationsFile, RecordNOccupiesBytesFrom320N) {
  ScratchDirectory dir;
  const std::string path = ObservationsFilePath(dir.path(), "Vds");
  EXPECT_EQ(path, dir.path() + "Vds.dat");
  ObservationRecord second = FullRecord();
  second.comet_name = "Encke";
  RecordFile file(kObservationRecordSize);
  ASSERT_TRUE(file.Create(path));
  WriteObservationRecord(file, 0, PlaceholderObservation());
  WriteObservationRecord(file, 1, FullRecord());  // appends
  WriteObservationRecord(file, 1, second);        // replaces
  EXPECT_EQ(file.Size(), 2);
  EXPECT_EQ(ReadObservationRecord(file, 1).comet_name, "Encke");
  EXPECT_EQ(ReadObservationRecord(file, 0).obs_year, 1995);
  file.Close();

  const ObservationRecordBytes first_bytes = EncodeObservationRecord(PlaceholderObservation());
  const ObservationRecordBytes second_bytes = EncodeObservationRecord(second);
  std::vector<std::uint8_t> expected(first_bytes.begin(), first_bytes.end());
  expected.insert(expected.end(), second_bytes.begin(), second_bytes.end());
  EXPECT_EQ(ReadFileBytes(path), expected);
}

}  // namespace
