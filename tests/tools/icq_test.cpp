// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/icq.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/pascal_text.h"
#include "tools/icq_reader.h"

namespace {

// An 80-column line of blanks with each text written from its column (1-based).
std::string Columns(const std::vector<std::pair<std::size_t, std::string>>& pieces) {
  std::string line(80, ' ');
  for (const auto& [column, text] : pieces) line.replace(column - 1, text.size(), text);
  return line;
}

// A record as the input form stores it: the texts padded to their widths.
ObservationRecord Observation() {
  ObservationRecord r;
  r.comet_name = PadRight("2P/Encke", 32);
  r.provisional_designation = std::string(12, ' ');
  r.obs_year = 1997;
  r.obs_month = 6;
  r.obs_day = 3;
  r.day_thousandths = 521;
  r.magnitude_method = "S";
  r.brightness = "4.5   ";
  r.magnitude_reference = "AA";
  r.aperture = "5.0 ";
  r.instrument_type = "B";
  r.focal_ratio = "  ";
  r.magnification = "7   ";
  r.coma_diameter = "8.5  ";
  r.degree_of_condensation = "6 ";
  r.tail_length = "     ";
  r.tail_position_angle = "   ";
  r.fst = "123";
  r.observer_code = "LOV01";
  r.remarks[0] = "not written";
  return r;
}

TEST(IcqLine, WholeRecordsColumnForColumn) {
  const ObservationRecord encke = Observation();

  ObservationRecord atlas = Observation();
  atlas.comet_name = PadRight("Tsuchinshan-ATLAS", 32);
  atlas.provisional_designation = "C/2023 A3   ";
  atlas.obs_year = 2024;
  atlas.obs_month = 10;
  atlas.obs_day = 12;
  atlas.day_thousandths = 995;
  atlas.brightness = "[9.5: ";
  atlas.magnitude_reference = "TK";
  atlas.aperture = "10.0";
  atlas.instrument_type = "L";
  atlas.focal_ratio = "5 ";
  atlas.magnification = "40  ";
  atlas.coma_diameter = ">8.5 ";
  atlas.degree_of_condensation = "3/";
  atlas.tail_length = ">1.5 ";
  atlas.tail_position_angle = "45 ";

  ObservationRecord panstarrs = Observation();
  panstarrs.comet_name = PadRight("Comet Panstarrs", 32);
  panstarrs.provisional_designation = "P/1995 Q1   ";
  panstarrs.obs_year = 96;
  panstarrs.obs_day = 28;
  panstarrs.day_thousandths = 3;
  panstarrs.brightness = "10.5  ";
  panstarrs.magnitude_reference = "A\r";
  panstarrs.coma_diameter = "0.0  ";
  panstarrs.degree_of_condensation = "  ";
  panstarrs.tail_length = "10.5 ";
  panstarrs.tail_position_angle = "245";

  struct Case {
    const char* what;
    ObservationRecord record;
    std::string line;
  };
  const Case cases[] = {
      {"numbered periodic comet", encke,
       Columns({{1, "  2"},
                {12, "1997"},
                {17, "06"},
                {20, "03.52"},
                {27, "S"},
                {28, "  4.5 "},
                {34, "AA"},
                {36, "  5.0B"},
                {44, "   7"},
                {49, "  8.5 "},
                {56, "6"},
                {76, "LOV01"}})},
      {"long-period comet with every mark", atlas,
       Columns({{4, "2023A3"},
                {12, "2024"},
                {17, "10"},
                {20, "12.99"},
                {27, "S"},
                {28, "[ 9.5:"},
                {34, "TK"},
                {36, " 10.0L 5  40"},
                {49, "> 8.5 "},
                {56, "3/"},
                {59, ">1.5 "},
                {65, " 45"},
                {76, "LOV01"}})},
      {"periodic designation, two-digit year, early in the day", panstarrs,
       Columns({{1, "  P1995Q1"},
                {12, "1996"},
                {17, "06"},
                {20, "28.01"},
                {27, "S"},
                {28, " 10.5 "},
                {34, "A "},
                {36, "  5.0B"},
                {44, "   7"},
                {59, "10.5"},
                {65, "245"},
                {76, "LOV01"}})},
      {"placeholder of a new file", PlaceholderObservation(), Columns({{12, "1995"}, {17, "01"}, {20, "01.01"}})},
  };
  for (const Case& c : cases) EXPECT_EQ(IcqLine(c.record), c.line) << c.what;
}

TEST(IcqLine, NumbersStandUnderTheTemplatesPoints) {
  ASSERT_EQ(kIcqTemplateLine.size(), 80u);
  ObservationRecord r = Observation();
  r.tail_length = "1.5  ";
  const std::string line = IcqLine(r);
  for (const std::size_t column : {22u, 31u, 52u, 61u}) {
    EXPECT_EQ(kIcqTemplateLine[column - 1], '.') << column;
    EXPECT_EQ(line[column - 1], '.') << column;
  }
}

TEST(IcqLine, HundredthsOfTheDay) {
  const std::pair<double, const char*> cases[] = {
      {0, "01"},   {3, "01"},   {14, "01"},  {15, "02"},  {24, "02"},
      {195, "19"}, {521, "52"}, {995, "99"}, {999, "99"}, {100, "10"},
  };
  for (const auto& [thousandths, hundredths] : cases) {
    ObservationRecord r = Observation();
    r.day_thousandths = thousandths;
    EXPECT_EQ(IcqLine(r).substr(22, 2), hundredths) << thousandths;
  }
}

TEST(IcqLine, PeriodicNumberAndDesignation) {
  struct Case {
    const char* name;
    const char* designation;
    const char* columns_1_to_10;
  };
  const Case cases[] = {
      {"Halley", "", "          "},
      {"P/Wild", "", "  P       "},
      {"2P/Encke", "", "  2       "},
      {"109P/Swift-Tuttle", "", "109       "},
      {"1995 Q1", "1995 Q1", "   1995Q1 "},
      {"Comet Panstarrs", "P/2019 LD2", "  P2019LD "},  // the designation keeps nine characters
      // A P further into the name belongs to a word, not to a number.
      {"Comet Panstarrs", "C/2017 K2", "   2017K2 "},
      // The letter before the slash names the kind of orbit.
      {"Tsuchinshan-ATLAS", "C/2023 A3", "   2023A3 "},
      {"Shoemaker-Levy 9", "D/1993 F2", "   1993F2 "},
      {"Comet", "C/2019 P1", "   2019P1 "},
      {"Borisov", "I/2019 Q4", "   2019Q4 "},
  };
  for (const Case& c : cases) {
    ObservationRecord r = Observation();
    r.comet_name = PadRight(c.name, 32);
    r.provisional_designation = PadRight(c.designation, 12);
    EXPECT_EQ(IcqLine(r).substr(0, 10), c.columns_1_to_10) << c.name << " " << c.designation;
  }
}

// What the input screens let in stands where the conversion always put
// it; whole numbers, tails of 10 degrees and more and two decimals find
// the columns of the template's points too.
TEST(IcqLine, EveryNumberInItsColumnsAndItsMarkBesideIt) {
  const auto check = [](auto field, std::size_t column, std::size_t width,
                        std::initializer_list<std::pair<const char*, const char*>> cases) {
    for (const auto& [stored, columns] : cases) {
      ObservationRecord r = Observation();
      r.*field = stored;
      EXPECT_EQ(IcqLine(r).substr(column - 1, width), columns) << stored;
    }
  };
  // Columns 28-33: "[" in 28, the point in 31, ":" in 33.
  check(&ObservationRecord::brightness, 28, 6,
        {{"4.5", "  4.5 "},
         {"10.5", " 10.5 "},
         {"-0.8", " -0.8 "},
         {"[11.5:", "[11.5:"},
         {"[9.5", "[ 9.5 "},
         {"9.5:", "  9.5:"},
         {"[10.5", "[10.5 "},
         {"12.34:", "12.34:"},
         {"5.12", "  5.12"},
         {"10:", " 10  :"}});
  // Columns 36-40: the point in 39, a whole number ending in 38.
  check(&ObservationRecord::aperture, 36, 5,
        {{"20.3", " 20.3"}, {"5.0", "  5.0"}, {"48", " 48  "}, {"5", "  5  "}, {"100", "100  "}});
  // Columns 44-47: a letter stays in 44, the number ends in 47.
  check(&ObservationRecord::magnification, 44, 4, {{"40", "  40"}, {"a  5", "a  5"}, {"A360", "A360"}});
  // Columns 49-54: a mark in 49, the point in 52, a whole number ending in 51.
  check(&ObservationRecord::coma_diameter, 49, 6,
        {{"2.5", "  2.5 "},
         {">10.0", ">10.0 "},
         {">8.5", "> 8.5 "},
         {"0.25", "  0.25"},
         {"12.25", " 12.25"},
         {"5", "  5   "},
         {"12", " 12   "},
         {"&12", "&12   "},
         {">5", "> 5   "},
         {"+29", "+29   "},
         {"123", "123   "},
         {"0.0", "      "},
         {">0", "      "},
         {"", "      "}});
  // Columns 58-63: the point in 61, a whole number ending in 60, the mark
  // in 59, or in 58 when the number reaches 59.
  check(&ObservationRecord::tail_length, 58, 6,
        {{"1.25", "  1.25"},
         {"1.5", "  1.5 "},
         {">1.5", " >1.5 "},
         {"10.5", " 10.5 "},
         {">10.5", ">10.5 "},
         {"15.25", " 15.25"},
         {"2", "  2   "},
         {"&4", " &4   "},
         {"23", " 23   "},
         {"&20", "&20   "},
         {"?", " ?    "},
         {"", "      "}});
}

TEST(IcqLine, NumberedCometsByTheirNumberAndFragmentsInColumnEleven) {
  struct Case {
    const char* name;
    const char* designation;
    const char* columns_1_to_11;
  };
  const Case cases[] = {
      {"Pons-Brooks", "12P", " 12        "},
      {"Pons-Brooks", "12P/1954 M1", " 12        "},
      {"12P/Pons-Brooks", "", " 12        "},
      {"Halley", "1P", "  1        "},
      {"Schwassmann-Wachmann", "73P-C", " 73       c"},
      {"Schwassmann-Wachmann", "73P-AA", " 73      aa"},
      {"73P-B/Schwassmann-Wachmann", "", " 73       b"},
      {"ATLAS", "C/2019 Y4-B", "   2019Y4 b"},
      {"Vales", "P/2010 H2", "  P2010H2  "},
      // Neither a number nor a fragment: as they have always been written.
      {"Comet", "SOHO-12", "   SOHO-12 "},
      {"Pons-Brooks", "12PX", "  PPX      "},
  };
  for (const Case& c : cases) {
    ObservationRecord r = Observation();
    r.comet_name = PadRight(c.name, 32);
    r.provisional_designation = PadRight(c.designation, 12);
    EXPECT_EQ(IcqLine(r).substr(0, 11), c.columns_1_to_11) << c.name << " " << c.designation;
  }
}

TEST(IcqLine, TheKeptColumnsComeBackWhileTheLastRemarkKeepsTheirForm) {
  ObservationRecord r = Observation();
  const std::string plain = IcqLine(r);
  std::string kept = plain;
  kept[25] = '&';
  kept[54] = 's';
  kept[63] = 'm';
  std::copy_n("ICQ 22*", 7, kept.begin() + 68);
  for (const char* form : {"ICQ 26[&] 55[s] 64[m] 69-75[ICQ 22*]",
                           // as the correction pads it
                           "ICQ 26[&] 55[s] 64[m] 69-75[ICQ 22*]              ",
                           // the form of older imports, which named every column
                           "ICQ 23[  ] 26[&] 55[s] 58[ ] 64[m] 69-75[ICQ 22*]"}) {
    r.remarks[3] = form;
    EXPECT_EQ(IcqLine(r), kept) << form;
  }
  r.remarks[3] = "ICQ 26[ ] 55[ ] 64[ ] 69-75[ICQ XX ]";
  EXPECT_EQ(IcqLine(r).substr(68, 7), "ICQ XX ");
  for (const char* other :
       {"ICQ 26[&] 55[s] 64[m] 69-75[ICQ 22*] seen low", "ICQ 26[&] 55[s] 64[m] 69-74[ICQ 22*]", "ICQ 55[s] 26[&]",
        "ICQ 26[&&]", "ICQ 26[&", "Kept: ICQ 26[&] 55[s] 64[m] 69-75[ICQ 22*]", "", "ICQ"}) {
    r.remarks[3] = other;
    EXPECT_EQ(IcqLine(r), plain) << other;
  }
  r.remarks[3] = "";
  r.remarks[0] = "ICQ 26[&] 55[s] 64[m] 69-75[ICQ 22*]";  // only the last line keeps them
  EXPECT_EQ(IcqLine(r), plain);
}

// The day's decimals and a tail's mark in 58 come back while the record
// still agrees with them: a corrected time or tail takes the record's own.
TEST(IcqLine, KeptDecimalsAndTailMarkWhileTheRecordAgrees) {
  const struct {
    const char* remark;
    double thousandths;
    const char* tail;
    const char* columns_20_to_25;
    const char* columns_58_to_64;
  } cases[] = {
      {"ICQ 23[00]", 0, "", "03.00 ", "       "},       {"ICQ 23[00]", 3, "", "03.00 ", "       "},
      {"ICQ 23[00]", 500, "", "03.50 ", "       "},     {"ICQ 23[743]", 743, "", "03.743", "       "},
      {"ICQ 23[743]", 745, "", "03.75 ", "       "},    {"ICQ 58[&] 64[m]", 521, "&20.0", "03.52 ", "& 20.0m"},
      {"ICQ 64[m]", 521, "&20.0", "03.52 ", " &20.0m"}, {"ICQ 64[m]", 521, "190.0", "03.52 ", " 190.0m"},
      {"ICQ 64[m]", 521, "0.5", "03.52 ", "   0.5m"},   {"ICQ 64[m]", 521, "0.25", "03.52 ", "  0.25m"},
      {"ICQ 58[>]", 521, ">1.0", "03.52 ", "> 1.0  "},  {"ICQ 58[>]", 521, "1.0", "03.52 ", "  1.0  "},
      {"ICQ 58[>]", 521, ">10.5", "03.52 ", ">10.5  "},
  };
  for (const auto& c : cases) {
    ObservationRecord r = Observation();
    r.remarks[3] = c.remark;
    r.day_thousandths = c.thousandths;
    r.tail_length = c.tail;
    const std::string line = IcqLine(r);
    EXPECT_EQ(line.substr(19, 6), c.columns_20_to_25) << c.remark << " " << c.thousandths;
    EXPECT_EQ(line.substr(57, 7), c.columns_58_to_64) << c.remark << " " << c.tail;
  }
}

TEST(IcqLineRead, ArchiveLinesComeBackColumnForColumn) {
  struct Case {
    const char* what;
    std::string line;
    const char* designation;
  };
  const Case cases[] = {
      {"long-period comet, marks and notes",
       Columns({{4, "1995O1"},
                {12, "1997 03 29.82"},
                {26, "&S[-0.8:TT"},
                {36, "  5.0B 7  10"},
                {49, "&14   "},
                {55, "s8/"},
                {59, ">0.25m345"},
                {69, "ICQ 22*BOR  "}}),
       "C/1995 O1"},
      {"numbered periodic comet", Columns({{1, " 12"}, {12, "2024 03 28.79  S  4.3 TK  0.0E"}, {76, "MAT08"}}), "12P"},
      {"fragment of a numbered comet",
       Columns({{1, " 73"}, {11, "c"}, {12, "2006 05 12.09  S  7.1 TK 20.3L 5  57"}, {49, "  4.5 "}, {56, "6"}}),
       "73P-C"},
      {"two-letter fragment", Columns({{1, " 73"}, {10, "aa"}, {12, "2006 04 27.10  C 12.34TK"}}), "73P-AA"},
      {"fragment of a long-period comet", Columns({{4, "2019Y4"}, {11, "b"}, {12, "2020 04 23.85  S 10.5:"}}),
       "C/2019 Y4-B"},
      {"one-apparition periodic comet",
       Columns({{1, "  P2010H2"}, {12, "2010 04 18.08  B  8.5 HS 25.4L 5  80"}, {49, "  2.3 "}, {76, "SEA"}}),
       "P/2010 H2"},
      {"coma and tail without a magnitude",
       Columns({{4, "2020F3"}, {12, "2020 07 19.89"}, {36, "  0.0E"}, {59, " 7.5   30"}, {76, "KAM01"}}), "C/2020 F3"},
      {"whole aperture, coma and tail, a day of .00",
       Columns({{4, "1995O1"}, {12, "1996 10 04.00  S  5.7 HP 48  L 5  10  13    7  12    120 ICQ100"}, {76, "BOR"}}),
       "C/1995 O1"},
      {"a letter in 44, the tail's mark in 58 and its unit in 64",
       Columns({{4, "2020F3"}, {12, "2020 07 05.12 &I  2.0:TK 12.6B 5a 25 & 1.2  7/& 16.0m310 ICQ XX DECaa"}}),
       "C/2020 F3"},
      {"three decimals of the day",
       Columns({{4, "2023A3"}, {12, "2024 10 14.743 S  3.2 TK  5.0B    10   6.0  7   9.0  105"}, {76, "LOV01"}}),
       "C/2023 A3"},
  };
  for (const Case& c : cases) {
    const auto read = ObservationFromIcqLine(c.line);
    ASSERT_TRUE(std::holds_alternative<ObservationRecord>(read))
        << c.what << ": " << std::get<IcqLineSkipped>(read).reason;
    const ObservationRecord& o = std::get<ObservationRecord>(read);
    EXPECT_EQ(o.provisional_designation, PadRight(c.designation, 12)) << c.what;
    EXPECT_EQ(o.comet_name, PadRight(c.designation, 32)) << c.what;
    EXPECT_EQ(IcqLine(o), c.line) << c.what;
  }
}

TEST(IcqLineRead, TheFieldsAreStoredAsTheInputFormStoresThem) {
  const std::string line = Columns({{4, "1995O1"},
                                    {12, "1997 03 29.823"},
                                    {26, "&S[-0.8:TT"},
                                    {36, " 10.5B 7  25"},
                                    {49, "> 8.5 "},
                                    {56, "8/"},
                                    {59, ">1.5   45"},
                                    {76, "LOV01"}});
  // The CCD extension after column 80 is not read.
  const auto read = ObservationFromIcqLine(line + std::string(20, ' ') + "CCD extension " + std::string(40, '-'));
  ASSERT_TRUE(std::holds_alternative<ObservationRecord>(read)) << std::get<IcqLineSkipped>(read).reason;
  const ObservationRecord& o = std::get<ObservationRecord>(read);
  EXPECT_EQ(o.obs_year, 1997);
  EXPECT_EQ(o.obs_month, 3);
  EXPECT_EQ(o.obs_day, 29);
  EXPECT_EQ(o.day_thousandths, 823);
  EXPECT_EQ(o.magnitude_method, "S");
  EXPECT_EQ(o.brightness, "[-0.8:");
  EXPECT_EQ(o.magnitude_reference, "TT");
  EXPECT_EQ(o.aperture, "10.5");
  EXPECT_EQ(o.instrument_type, "B");
  EXPECT_EQ(o.focal_ratio, "7 ");
  EXPECT_EQ(o.magnification, "25  ");
  EXPECT_EQ(o.coma_diameter, ">8.5 ");
  EXPECT_EQ(o.degree_of_condensation, "8/");
  EXPECT_EQ(o.tail_length, ">1.5 ");
  EXPECT_EQ(o.tail_position_angle, "45 ");
  EXPECT_EQ(o.observer_code, "LOV01");
  EXPECT_EQ(o.remarks[3], "ICQ 23[823] 26[&]");
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(o.remarks[i], "") << i;
  EXPECT_EQ(o.fst, "");
  // Two decimals of the day are ten thousandths each.
  const auto two = ObservationFromIcqLine(Columns({{4, "1995O1"}, {12, "1997 03 29.82  S 4.5"}}));
  EXPECT_EQ(std::get<ObservationRecord>(two).day_thousandths, 820);
  EXPECT_EQ(std::get<ObservationRecord>(two).brightness, "4.5   ");
  EXPECT_EQ(std::get<ObservationRecord>(two).remarks[3], "");
}

TEST(IcqLineRead, WhatIsNoObservationSaysWhy) {
  const std::string good = Columns({{4, "1995O1"}, {12, "1997 03 29.82  S 4.5  TT  5.0B"}, {76, "LOV01"}});
  ASSERT_TRUE(std::holds_alternative<ObservationRecord>(ObservationFromIcqLine(good)));
  const auto with = [&good](std::size_t column, std::string_view text) {
    return std::string(good).replace(column - 1, text.size(), text);
  };
  const struct {
    std::string line;
    const char* reason;
    bool implausible = false;
  } cases[] = {
      {"", "blank line"},
      {"      ", "blank line"},
      {std::string(kIcqTemplateLine), "the template line of the columns"},
      {"Observations of C/1995 O1 (Hale-Bopp), 1997", "columns 1-11 hold no comet designation: \"Observation\""},
      {with(1, " 12"), "columns 1-11 hold no comet designation"},  // a number and a designation
      {with(1, "  X"), "columns 1-11 hold no comet designation"},
      {with(4, "95O1  "), "columns 1-11 hold no comet designation"},
      {with(11, "?"), "columns 1-11 hold no comet designation"},
      {with(12, "1997 02 29.82"), "columns 12-25 hold no date: \"1997 02 29.82 \""},
      {with(12, "1997-03-29.82"), "columns 12-25 hold no date"},
      {with(12, "1997 03 29,82"), "columns 12-25 hold no date"},
      {with(12, "1997 03 29.8 "), "columns 12-25 hold no date"},
      {with(28, " 4.5x "), "columns 28-33 hold no magnitude: \" 4.5x \""},
      {with(28, " 4 5  "), "columns 28-33 hold no magnitude"},
      {with(28, "[     "), "columns 28-33 hold no magnitude"},
      {with(28, "     :"), "columns 28-33 hold no magnitude"},
      {with(36, "101.6"), "the aperture \"101.6\" (columns 36-40) is longer than the 4 characters the record holds"},
      {with(49, "&12.25"), "the coma diameter \"&12.25\" (columns 49-54) is longer than the 5 characters"},
      {with(20, "29\t82"), "a control byte in the line"},
      {with(12, "0000"), "the year 0000 (columns 12-15) is outside 1000 to 2999", true},
      {with(12, "3000"), "the year 3000 (columns 12-15) is outside 1000 to 2999", true},
      {with(28, "999999"), "the magnitude 999999 (columns 28-33) is outside -15 to 30", true},
      {with(28, "[-99.9"), "the magnitude [-99.9 (columns 28-33) is outside -15 to 30", true},
      {with(28, " 30.1 "), "the magnitude 30.1 (columns 28-33) is outside -15 to 30", true},
      {good + "  extra", "a line of 87 columns: an ICQ line has 80, or 130 and more with the CCD extension"},
  };
  for (const auto& c : cases) {
    const auto read = ObservationFromIcqLine(c.line);
    ASSERT_TRUE(std::holds_alternative<IcqLineSkipped>(read)) << c.line;
    const IcqLineSkipped& skipped = std::get<IcqLineSkipped>(read);
    EXPECT_TRUE(skipped.reason.starts_with(c.reason)) << c.line << ": " << skipped.reason;
    EXPECT_EQ(skipped.implausible, c.implausible) << c.line;
  }
  // The limits themselves are observations.
  for (const auto& [column, text] :
       {std::pair<std::size_t, const char*>{12, "1000"}, {12, "2999"}, {28, "-15.0 "}, {28, " 30.0 "}})
    EXPECT_TRUE(std::holds_alternative<ObservationRecord>(ObservationFromIcqLine(with(column, text)))) << text;
}

TEST(IcqLine, DamagedRecordStillFillsEightyColumns) {
  ObservationRecordBytes damaged;
  damaged.fill(0xFF);
  const std::string line = IcqLine(DecodeObservationRecord(damaged));
  EXPECT_EQ(line.size(), 80u);
  ObservationRecord odd = Observation();
  odd.obs_year = 32767;
  odd.obs_month = -12;
  odd.day_thousandths = -40;
  odd.tail_position_angle = "1234";
  odd.provisional_designation = "146P/1984W1";
  EXPECT_EQ(IcqLine(odd).size(), 80u);
}

}  // namespace
