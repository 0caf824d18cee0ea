// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "database_test.h"
#include "elements/database.h"
#include "platform/pascal_text.h"
#include "platform/real48.h"
#include "screen/colours.h"

namespace {

CometRecord Halley() {
  CometRecord comet = NamedComet("1P/Halley", "1P");
  comet.discovery_date = "1758      ";
  comet.epoch_text = "1986 02 19";
  comet.perihelion_day = Real48Round(9.45);
  comet.perihelion_distance = Real48Round(0.587104);
  comet.eccentricity = Real48Round(0.967277);
  comet.arg_perihelion = Real48Round(111.8657);
  comet.ascending_node = Real48Round(58.8601);
  comet.inclination = Real48Round(162.2422);
  comet.magnitude_m0 = Real48Round(5.55);
  comet.magnitude_n = Real48Round(4);
  comet.remarks = {"seen 1986", "", "", "last line"};
  return comet;
}

using ReportTest = DatabaseTest;

TEST_F(ReportTest, VerifyShowsEveryField) {
  WriteRecords({NamedComet("A"), Halley()});
  KeyScript keys{Key::Enter, Key::Enter};            // the last record, then RETURN
  Colours.PickerBackground = Colours.BoxBackground;  // so the two roles can be told apart
  VerifyInput();
  EXPECT_TRUE(keys.Finished());
  EXPECT_EQ(ScreenCell(80, 24).Background(), kMagenta);
  const std::string title = " R E P O R T  O F  T H E  S T O R E D  D A T A ";
  EXPECT_TRUE(Shows(20, 1, title));
  EXPECT_TRUE(HasColours(20, 1, kYellow, kBlue));
  const char* rows[] = {
      "Name of the comet         : 1P/Halley                       ",
      "Provisional name          : 1P",
      "Date of discovery         : 1758      ",
      "Time of orbitation        :          76.00",
      "Epoche of elements        : 1986 02 19",
      "Equinox     (1950/2000)   :        2000.00",
      "Year of perihelion        :           1986",
      "Month of perihelion       :              2",
      "Day of perihelion         :    9.450000000",
      "Distanz of perihelion  q  :    0.587104000",
      "Eccentricity           e  :    0.967277000",
      "Argument of perihelion p  :  111.865700000",
      "Longitude asc. node    w  :   58.860100000",
      "Inclination            i  :  162.242200000",
      "Param. of brightness  M0  :           5.55",
      "Param. of brightness  N   :           4.00",
      "Remarks                   : seen 1986",
      "Remarks                   :  ",
      "Remarks                   :  ",
      "Remarks                   : last line",
  };
  for (int i = 0; i < 20; ++i) {
    const std::string row = rows[i];
    EXPECT_TRUE(Shows(1, 3 + i, row));
  }
  EXPECT_TRUE(HasColours(1, 3, kLightCyan, kMagenta));
  EXPECT_TRUE(HasColours(1, 4, kYellow, kMagenta));
  EXPECT_EQ(Text(25, 1, 21), "Please press [RETURN]");
}

TEST_F(ReportTest, ReportScreen) {
  CometRecord encke = NamedComet("2P/Encke", "2P");
  encke.discovery_date = PadDateText("17.01.1786");
  encke.epoch_text = PadDateText("2027 01 16");
  encke.period_years = 3.3;
  encke.perihelion_year = 2027;
  encke.perihelion_day = 10.2278;
  encke.perihelion_distance = 0.338594;
  encke.eccentricity = 0.847326;
  encke.arg_perihelion = 187.2879;
  encke.ascending_node = 334.0196;
  encke.inclination = 11.3479;
  encke.magnitude_m0 = 11.5;
  encke.magnitude_n = 6;
  encke.remarks = {"", "short period", "", ""};
  WriteRecords({encke});
  {
    KeyScript keys{Key::Enter};
    EXPECT_THROW(VerifyInput(), KeyScriptExhausted);
  }
  EXPECT_EQ(ScreenPicture(), Picture({
                                 Placed({{20, " R E P O R T  O F  T H E  S T O R E D  D A T A "}}),
                                 "",
                                 "Name of the comet         : 2P/Encke",
                                 "Provisional name          : 2P",
                                 "Date of discovery         : 17.01.1786",
                                 "Time of orbitation        :           3.30",
                                 "Epoche of elements        : 2027 01 16",
                                 "Equinox     (1950/2000)   :        2000.00",
                                 "Year of perihelion        :           2027",
                                 "Month of perihelion       :              2",
                                 "Day of perihelion         :   10.227800000",
                                 "Distanz of perihelion  q  :    0.338594000",
                                 "Eccentricity           e  :    0.847326000",
                                 "Argument of perihelion p  :  187.287900000",
                                 "Longitude asc. node    w  :  334.019600000",
                                 "Inclination            i  :   11.347900000",
                                 "Param. of brightness  M0  :          11.50",
                                 "Param. of brightness  N   :           6.00",
                                 "Remarks                   : ",
                                 "Remarks                   : short period",
                                 "Remarks                   : ",
                                 "Remarks                   : ",
                                 "",
                                 "",
                                 "Please press [RETURN]",
                             }));
}

TEST_F(ReportTest, ShortInformationScreen) {
  WriteRecords({Halley()});
  FixedDate date({1996, 6, 1, 1});
  {
    KeyScript keys{Key::Enter};
    EXPECT_THROW(ShortInformation(), KeyScriptExhausted);
  }
  // The designation stands at column 32, over the end of the name.
  EXPECT_EQ(ScreenPicture(),
            Picture({
                "",
                Placed({{25, " S H O R T  I N F O R M A T I O N "}}),
                "",
                "",
                "",
                Placed({{1, "Comet : 1P/Halley"}, {32, "1P"}}),
                "",
                "",
                Placed({{1, "Time of orbitation :       76.00"}, {50, "Date of return     : 2062.00"}}),
                "",
                "",
                "",
                "",
                "",
                "Remarks     : seen 1986",
                "            : ",
                "            : ",
                "            : last line",
                "",
                "",
                "",
                "",
                "Please press [RETURN]",
            }));
}

TEST_F(ReportTest, ShortInformationAddsOnePeriodOnceThePerihelionYearIsPast) {
  struct Case {
    std::int16_t perihelion_year;
    double period;
    std::int16_t this_year;
    const char* shown;
  };
  const Case cases[] = {
      {1986, 76, 1996, "2062.00"}, {1998, 76, 1996, "1998.00"}, {1986, 76, 1986, "1986.00"},
      {1986, 0, 1996, "1986.00"},  {1986, 76, 2200, "2062.00"},
  };
  for (const Case& c : cases) {
    CometRecord comet = Halley();
    comet.perihelion_year = c.perihelion_year;
    comet.period_years = c.period;
    WriteRecords({comet});
    const std::vector<std::uint8_t> before = ReadFileBytes(PathOf("Komet.dat"));
    FixedDate date({c.this_year, 6, 1, 1});
    KeyScript keys{Key::Enter, Key::Enter};
    ShortInformation();
    EXPECT_EQ(Text(9, 50, 28), std::string("Date of return     : ") + c.shown)
        << c.perihelion_year << " " << c.this_year;
    EXPECT_EQ(FormatReal(CurrentComet.return_year, 4, 2), c.shown);
    EXPECT_EQ(ReadFileBytes(PathOf("Komet.dat")), before);
  }
  const std::string title = " S H O R T  I N F O R M A T I O N ";
  EXPECT_TRUE(Shows(25, 2, title));
  // The designation stands over the end of the name.
  EXPECT_EQ(Text(6, 1, 44), "Comet : 1P/Halley              1P           ");
  EXPECT_TRUE(HasColours(1, 6, kLightCyan, kMagenta));
  EXPECT_TRUE(HasColours(9, 6, kYellow, kMagenta));
  EXPECT_EQ(Text(9, 1, 32), "Time of orbitation :       76.00");
  EXPECT_EQ(Text(15, 1, 23), "Remarks     : seen 1986");
  EXPECT_EQ(Text(18, 1, 23), "            : last line");
  EXPECT_EQ(Text(23, 1, 21), "Please press [RETURN]");
}

class CorrectionTest : public DatabaseTest {
 protected:
  CorrectionTest() { WriteRecords({Halley()}); }
  // The value of field n (1 to 20) as the screen shows it.
  static std::string Value(int field, int length) { return Text(field + 2, 29, length); }
};

TEST_F(CorrectionTest, OpensWithTheStoredValuesAndNoStoresNothing) {
  const std::vector<std::uint8_t> before = ReadFileBytes(PathOf("Komet.dat"));
  KeyScript keys{Key::Enter, Key::Down, "k", "Other", Key::Enter, Key::Esc, Key::Right, Key::Enter};
  CorrectData();
  const std::string title = " C O R R E C T I O N  O F  E L E M E N T S ";
  EXPECT_TRUE(Shows(20, 1, title));
  const char* values[] = {"1P/Halley  ",
                          "Other       ",
                          "1758      ",
                          "76.00",
                          "1986 02 19",
                          "2000.0",
                          "1986",
                          " 2",
                          " 9.4500000",
                          " 0.5871040",
                          " 0.9672770",
                          "111.8657000",
                          "58.8601000",
                          "162.2422000",
                          " 5.6",
                          " 4.0",
                          "seen 1986",
                          "",
                          "",
                          "last line"};
  for (int field = 1; field <= 20; ++field) {
    const std::string value = values[field - 1];
    EXPECT_EQ(Value(field, static_cast<int>(value.size())), value) << field;
  }
  EXPECT_EQ(Text(5, 1, 28), "Date of discovery         : ");
  const std::string hint = " Select  =  \x18  \x19         [ESC] =  Save / Exit      k = correction ";
  EXPECT_TRUE(Shows(1, 25, hint));
  EXPECT_TRUE(HasColours(29, 4, kLightCyan, kLightGray));
  EXPECT_TRUE(HasColours(29, 3, kLightCyan, kMagenta));
  EXPECT_EQ(ReadFileBytes(PathOf("Komet.dat")), before);
}

TEST_F(CorrectionTest, CorrectionScreen) {
  {
    KeyScript keys{Key::Enter};
    EXPECT_THROW(CorrectData(), KeyScriptExhausted);
  }
  // Every number as its value text: the period with 2 decimals in 4 places,
  // equinox, M0 and N with 1 decimal, day, q, e and the angles with 7 in 10.
  EXPECT_EQ(ScreenPicture(),
            Picture({
                Placed({{20, " C O R R E C T I O N  O F  E L E M E N T S "}}),
                "",
                "Name of the comet         : 1P/Halley",
                "Provisional name          : 1P",
                "Date of discovery         : 1758",
                "Time of orbitation        : 76.00",
                "Epoche of elements        : 1986 02 19",
                "Equinox     (1950/2000)   : 2000.0",
                "Year of perihelion        : 1986",
                "Month of perihelion       :  2",
                "Day of perihelion         :  9.4500000",
                "Distanz of perihelion  q  :  0.5871040",
                "Eccentricity           e  :  0.9672770",
                "Argument of perihelion p  : 111.8657000",
                "Longitude asc. node    w  : 58.8601000",
                "Inclination            i  : 162.2422000",
                "Param. of brightness  M0  :  5.6",
                "Param. of brightness  N   :  4.0",
                "Remarks                   : seen 1986",
                "Remarks                   : ",
                "Remarks                   : ",
                "Remarks                   : last line",
                "",
                "",
                Placed({{1, " Select  =  \x18  \x19"}, {25, " [ESC] =  Save / Exit      k = correction "}}),
            }));
}

TEST_F(CorrectionTest, YesStoresEveryNumberRoundedAsShown) {
  CometRecord precise = Halley();
  precise.perihelion_day = Real48Round(9.123456789);
  precise.period_years = Real48Round(76.004);
  WriteRecords({precise});
  KeyScript keys{Key::Enter, "k", Key::Enter, Key::Esc, Key::Enter};  // an empty name, then Yes
  CorrectData();
  const CometRecord stored = StoredRecords().at(0);
  EXPECT_EQ(stored.comet_name, std::string(32, ' '));
  EXPECT_EQ(stored.magnitude_m0, Real48Round(5.6));
  EXPECT_EQ(stored.perihelion_day, Real48Round(9.1234568));
  EXPECT_EQ(stored.period_years, 76);
  EXPECT_EQ(stored.perihelion_year, 1986);
  EXPECT_EQ(stored.remarks[3], "last line");  // unedited texts stay unpadded
  EXPECT_EQ(StoredRecords().size(), 1u);
  EXPECT_EQ(ScreenCell(1, 1).Background(), kLightGray);
}

TEST_F(CorrectionTest, EditedFieldsFollowTheCorrectionRules) {
  struct Case {
    int field;
    std::vector<std::string> tries;  // the last one is taken
    int beeps;
    const char* shown;
  };
  const Case cases[] = {
      {4, {"5001", "4999.5"}, 1, "4999.50"},
      {6, {"1950.5", "1950"}, 1, "1950.0"},
      {7, {"199", "1800", "1799", "2400", "2000"}, 1, "2000"},  // only the short text rings
      {8, {"13", "12"}, 1, "12"},
      {9, {"32", "0", "0.5"}, 2, " 0.5000000"},  // no beep below 1
      {11, {"1.2", "1.1999999"}, 1, " 1.1999999"},
      {15, {"27", "25", "24.9"}, 2, "24.9"},  // the input form would take 27
      {16, {"-10", "-9.9"}, 1, "-9.9"},
      {17, {"new remark"}, 0, "new remark                              "},
  };
  for (const Case& c : cases) {
    sound.beeps = 0;
    KeyScript keys{Key::Enter};
    for (int down = 1; down < c.field; ++down) keys.Add({Key::Down});
    keys.Add({"k"});
    for (const std::string& text : c.tries) keys.Add({KeyStep(text), Key::Enter});
    keys.Add({Key::Esc, Key::Right, Key::Enter});
    CorrectData();
    EXPECT_EQ(sound.beeps, c.beeps) << "field " << c.field;
    const std::string shown = c.shown;
    EXPECT_EQ(Value(c.field, static_cast<int>(shown.size()) + 1), shown + " ") << "field " << c.field;
    EXPECT_TRUE(keys.Finished()) << "field " << c.field;
  }
}

// Whichever of the three is changed, the day must be one that the month of
// that year has; otherwise it rings and is asked again in its place.
TEST_F(CorrectionTest, APerihelionDayThatTheMonthDoesNotHaveIsAskedAgain) {
  struct Case {
    const char* what;
    std::int16_t year, month;
    double day;
    int field;  // 7 year, 8 month, 9 day
    const char* typed;
    std::vector<std::string> days_asked;  // after the refusal; the last one is taken
    std::int16_t stored_year, stored_month;
    double stored_day;
  };
  const Case cases[] = {
      {"31 February", 1986, 2, 9.45, 9, "31", {"30", "28.5"}, 1986, 2, 28.5},
      {"January 31 made February", 1986, 1, 31, 8, "2", {"28"}, 1986, 2, 28},
      {"29 February of a leap year, then 1997", 1996, 2, 29.5, 7, "1997", {"28.25"}, 1997, 2, 28.25},
      {"a month that has the day", 1986, 1, 31, 8, "3", {}, 1986, 3, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CometRecord comet = Halley();
    comet.perihelion_year = c.year;
    comet.perihelion_month = c.month;
    comet.perihelion_day = c.day;
    WriteRecords({comet});
    sound.beeps = 0;
    KeyScript keys{Key::Enter};
    for (int down = 1; down < c.field; ++down) keys.Add({Key::Down});
    keys.Add({"k", KeyStep(c.typed), Key::Enter});
    for (const std::string& day : c.days_asked) keys.Add({KeyStep(day), Key::Enter});
    keys.Add({Key::Esc, Key::Enter});
    CorrectData();
    EXPECT_TRUE(keys.Finished());
    // One ring for every day refused.
    EXPECT_EQ(sound.beeps, static_cast<int>(c.days_asked.size()));
    const CometRecord stored = StoredRecords().at(0);
    EXPECT_EQ(stored.perihelion_year, c.stored_year);
    EXPECT_EQ(stored.perihelion_month, c.stored_month);
    EXPECT_EQ(stored.perihelion_day, Real48Round(c.stored_day));
  }
}

}  // namespace
