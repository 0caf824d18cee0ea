#include "tools/icq.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/pascal_text.h"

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
                {59, " 10.5"},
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

TEST(IcqLine, MarksStandInTheirColumns) {
  enum Field { kBrightness, kComa, kTail };
  const struct {
    Field field;
    const char* stored;
    const char* columns;
  } cases[] = {
      {kBrightness, "4.5", "  4.5 "},    {kBrightness, "10.5", " 10.5 "},
      {kBrightness, "[11.5:", "[11.5:"}, {kBrightness, "[9.5", "[ 9.5 "},
      {kBrightness, "9.5:", "  9.5:"},   {kBrightness, "[9.5:", "[ 9.5:"},
      {kBrightness, "[10.5", "[10.5 "},  {kBrightness, "12.34:", "12.34:"},
      {kComa, ">10.0", ">10.0 "},        {kComa, ">8.5", "> 8.5 "},
      {kComa, "2.5", "  2.5 "},          {kComa, "0.0", "      "},
      {kComa, ">0", "      "},           {kComa, "", "      "},
      {kTail, ">1.5", ">1.5 "},          {kTail, ">10.5", ">10.5"},
      {kTail, "1.5", " 1.5 "},           {kTail, "", "     "},
  };
  for (const auto& c : cases) {
    ObservationRecord r = Observation();
    std::size_t column = 0, width = 0;
    switch (c.field) {
      case kBrightness:
        r.brightness = c.stored, column = 28, width = 6;
        break;
      case kComa:
        r.coma_diameter = c.stored, column = 49, width = 6;
        break;
      case kTail:
        r.tail_length = c.stored, column = 59, width = 5;
        break;
    }
    EXPECT_EQ(IcqLine(r).substr(column - 1, width), c.columns) << c.stored;
  }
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
