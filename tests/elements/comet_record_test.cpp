// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/comet_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/record_file.h"
#include "platform/test_doubles.h"

namespace {

using namespace std::literals;

// One full record, every field distinct, with reals that a 6-byte real holds
// exactly so that their bytes can be worked out by hand.
CometRecord FullRecord() {
  CometRecord r;
  r.comet_name = "Encke";
  r.provisional_designation = "2P";
  r.discovery_date = "1786";
  r.epoch_text = "2027-02-10";
  r.return_year = 2030;
  r.remarks = {"MPC", "", "x", "0123456789012345678901234567890123456789"};
  r.period_years = 3.25;
  r.equinox = 2000;
  r.perihelion_distance = 0.75;
  r.eccentricity = 0.5;
  r.arg_perihelion = 186.5;
  r.ascending_node = 334;
  r.inclination = 11.75;
  r.magnitude_m0 = -2;
  r.magnitude_n = 4;
  r.perihelion_day = 10.25;
  r.perihelion_month = 2;
  r.perihelion_year = 2027;
  return r;
}

// The same record written out by hand from the layout: offset, then the bytes
// from there on; every byte not listed is 0 (text bytes beyond the length too).
// A real is exponent + 129, then the 39-bit fraction least significant byte
// first, the sign in the top bit of the last byte: 2030 = 1.982421875 x 2^10
// is 8B, fraction 503 x 2^30 = 00 00 00 C0 7D.
CometRecordBytes HandWrittenRecord() {
  struct Piece {
    std::size_t offset;
    std::string_view bytes;
  };
  const Piece pieces[] = {
      {0,
       "\x05"
       "Encke"sv},
      {33,
       "\x02"
       "2P"sv},
      {46,
       "\x04"
       "1786"sv},
      {57,
       "\x0A"
       "2027-02-10"sv},
      {68, "\x8B\x00\x00\x00\xC0\x7D"sv},  // return_year 2030
      {74,
       "\x03"
       "MPC"sv},  // remark line 1; line 2 at 115 is empty
      {156,
       "\x01"
       "x"sv},
      {197,
       "\x28"
       "0123456789012345678901234567890123456789"sv},
      {238, "\x82\x00\x00\x00\x00\x50"sv},  // period 3.25
      {244, "\x8B\x00\x00\x00\x00\x7A"sv},  // equinox 2000
      {250, "\x80\x00\x00\x00\x00\x40"sv},  // q 0.75
      {256, "\x80\x00\x00\x00\x00\x00"sv},  // e 0.5
      {262, "\x88\x00\x00\x00\x80\x3A"sv},  // argument of perihelion 186.5
      {268, "\x89\x00\x00\x00\x00\x27"sv},  // node 334
      {274, "\x84\x00\x00\x00\x00\x3C"sv},  // inclination 11.75
      {280, "\x82\x00\x00\x00\x00\x80"sv},  // M0 -2
      {286, "\x83\x00\x00\x00\x00\x00"sv},  // N 4
      {292, "\x84\x00\x00\x00\x00\x24"sv},  // day 10.25
      {298, "\x02\x00"sv},                  // month 2
      {300, "\xEB\x07"sv},                  // year 2027
  };
  CometRecordBytes bytes{};
  for (const Piece& piece : pieces)
    for (std::size_t i = 0; i < piece.bytes.size(); ++i)
      bytes[piece.offset + i] = static_cast<std::uint8_t>(piece.bytes[i]);
  return bytes;
}

TEST(CometRecord, EveryFieldSitsAtItsOffset) {
  EXPECT_EQ(EncodeCometRecord(FullRecord()), HandWrittenRecord());
  // With the writing pinned to the offsets, reading is right when what it
  // reads writes back to the same bytes.
  const CometRecord read = DecodeCometRecord(HandWrittenRecord());
  EXPECT_EQ(EncodeCometRecord(read), HandWrittenRecord());
  EXPECT_EQ(read.comet_name, "Encke");
  EXPECT_EQ(read.arg_perihelion, 186.5);
  EXPECT_EQ(read.perihelion_year, 2027);
}

TEST(CometRecord, DamagedBytesDecodeWithinTheirFields) {
  // Every length byte 255 and every real with exponent 255 (and all fraction bits set).
  CometRecordBytes damaged;
  damaged.fill(0xFF);
  const CometRecord r = DecodeCometRecord(damaged);
  EXPECT_EQ(r.comet_name.size(), 32u);
  EXPECT_EQ(r.provisional_designation.size(), 12u);
  EXPECT_EQ(r.discovery_date.size(), 10u);
  EXPECT_EQ(r.epoch_text.size(), 10u);
  for (const auto& remark : r.remarks) EXPECT_EQ(remark.size(), 40u);
  for (const double x :
       {r.return_year, r.period_years, r.equinox, r.perihelion_distance, r.eccentricity, r.arg_perihelion,
        r.ascending_node, r.inclination, r.magnitude_m0, r.magnitude_n, r.perihelion_day}) {
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_LT(x, -1e38);
  }
  EXPECT_EQ(r.perihelion_month, -1);
  EXPECT_EQ(r.perihelion_year, -1);
  // Written back, the texts carry sound length bytes.
  const CometRecordBytes rewritten = EncodeCometRecord(r);
  EXPECT_EQ(rewritten[0], 32);
  EXPECT_EQ(rewritten[33], 12);
  EXPECT_EQ(rewritten[197], 40);
}

TEST(CometRecord, PaddingOfTheInputForm) {
  struct Case {
    std::string padded, expected;
  };
  const Case cases[] = {
      {PadCometName("Encke"), "Encke" + std::string(27, ' ')},
      {PadCometName(std::string(32, 'N')), std::string(32, 'N')},
      {PadDesignation(""), std::string(12, ' ')},
      {PadDesignation("2P"), "2P"},
      {PadDesignation("12P"), "12P"},
      {PadDesignation("146P"), "146P        "},
      {PadDesignation("C/2023 A3"), "C/2023 A3   "},
      {PadDesignation("C/2014 UN271"), "C/2014 UN271"},
      {PadDateText(""), std::string(10, ' ')},
      {PadDateText("1786"), "1786      "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.padded, c.expected);
}

TEST(ElementsFile, RecordNOccupiesBytesFrom302N) {
  ScratchDirectory dir;
  const std::string path = ElementsFilePath(dir.path(), "Komet");
  EXPECT_EQ(path, dir.path() + "Komet.dat");
  CometRecord first = FullRecord();
  CometRecord second = FullRecord();
  second.comet_name = "Halley";
  RecordFile file(kCometRecordSize);
  ASSERT_TRUE(file.Create(path));
  WriteCometRecord(file, 0, first);
  WriteCometRecord(file, 1, first);   // appends
  WriteCometRecord(file, 1, second);  // replaces
  EXPECT_EQ(file.Size(), 2);
  EXPECT_EQ(ReadCometRecord(file, 1).comet_name, "Halley");
  file.Close();

  const CometRecordBytes first_bytes = HandWrittenRecord();
  std::vector<std::uint8_t> expected(first_bytes.begin(), first_bytes.end());
  const CometRecordBytes second_bytes = EncodeCometRecord(second);
  expected.insert(expected.end(), second_bytes.begin(), second_bytes.end());
  EXPECT_EQ(ReadFileBytes(path), expected);
}

}  // namespace
