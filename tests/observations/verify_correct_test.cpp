// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "observations/observations.h"
#include "observations_test.h"
#include "screen/colours.h"

namespace {

ObservationRecord HaleBopp() {
  ObservationRecord o = HaleBoppObservation();
  o.obs_month = 2;
  o.obs_day = 29;
  o.day_thousandths = 979;
  o.brightness = "[-0.8:";
  o.coma_diameter = ">12.5";
  o.remarks[1] = "second";
  o.remarks[3] = "fourth";
  return o;
}

const std::string kSb = "S = Sidgwick             B = Bobrovnikoff";
const std::string kPm = "P = Photo                M = Morris";
const std::string kLr = "L = Newton               R = Refractor";
const std::string kTm = "T = Schmidt-Cassegrain   M = Maksutov";
const std::string kBe = "B = Binocular            E = Eye";

class VerifyCorrectTest : public ObservationsTest {
 protected:
  VerifyCorrectTest() { WriteRecords({NamedObservation("Newer"), HaleBopp()}); }
  // Picks Hale-Bopp, the last record, where the picker starts, and corrects
  // item `item` (1 to 20) with `entry`; then ESC and the answer.
  static void Correct(KeyScript& keys, int item, const std::vector<KeyStep>& entry, KeyStep answer = Key::Enter) {
    keys.Add({Key::Enter});
    for (int down = 1; down < item; ++down) keys.Add({Key::Down});
    keys.Add({"k"});
    for (const KeyStep& key : entry) keys.Add({key});
    keys.Add({Key::Esc, answer});
  }
  ObservationRecord Stored() const { return StoredRecords()[1]; }
};

TEST_F(VerifyCorrectTest, VerifyShowsTheObservationOnTwoScreens) {
  {
    KeyScript keys{Key::Enter};  // the picker starts on the last record
    EXPECT_THROW(VerifyObservation(), KeyScriptExhausted);
  }
  EXPECT_EQ(ScreenPicture(), Picture({
                                 Placed({{10, " I N F O R M A T I O N S   O F   YOUR   O B S E R V A T I O N S"}}),
                                 Placed({{10, Repeated(64, '\xCD')}}),
                                 Placed({{1, "Comet       : Hale-Bopp"}, {50, "Prov. Name  : C/1995 O1"}}),
                                 "Observer    : Ada Lovelace",
                                 "Address     : London     12 Garden Row",
                                 Repeated(80, '\xC4'),
                                 "ICQ-Code    : LOV01",
                                 "Date  (UT)  : 1996.2.29.979",
                                 "M M         : S",
                                 Placed({{1, "Brightness  : [-0.8:"}, {30, kSb}}),
                                 Placed({{1, "Reference   : AA"}, {30, kPm}}),
                                 Repeated(80, '\xC4'),
                                 "Instrument",
                                 Placed({{1, "Aperture    : 10.5"}, {30, kLr}}),
                                 Placed({{1, "Type        : B"}, {30, kTm}}),
                                 Placed({{1, "f/          : 5"}, {30, kBe}}),
                                 "Magnificatio: 25",
                                 Repeated(80, '\xC4'),
                                 "Coma diamete: >12.5",
                                 "DC          : 7",
                                 Repeated(80, '\xC4'),
                                 "Tail",
                                 "Length      : 2.5",
                                 "Pos. Angle  : 45",
                                 Placed({{1, "FST         : 123"}, {50, "Please press [RETURN]"}}),
                             }));
  EXPECT_TRUE(HasColours(1, 3, kLightCyan, kMagenta));
  EXPECT_TRUE(HasColours(15, 3, kYellow, kMagenta));
  EXPECT_TRUE(HasColours(15, 4, kYellow, kMagenta));
  {
    KeyScript keys{Key::Enter, Key::Esc, Key::Enter};  // only RETURN leaves the first screen
    EXPECT_THROW(VerifyObservation(), KeyScriptExhausted);
  }
  EXPECT_EQ(ScreenPicture(), Picture({"Remarks     : Example observation",
                                      Placed({{15, "second"}}),
                                      "",
                                      Placed({{15, "fourth"}}),
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "Please press [RETURN]"}));
  KeyScript keys{Key::Enter, Key::Enter, Key::Enter};
  VerifyObservation();
  EXPECT_TRUE(keys.Finished());
}

TEST_F(VerifyCorrectTest, TheCorrectionScreenAsLaidOut) {
  KeyScript keys{Key::Enter, Key::Esc};
  EXPECT_THROW(CorrectObservation(), KeyScriptExhausted);  // at the take-over question
  const auto item = [](std::string_view label, std::string_view text) { return Placed({{1, label}, {17, text}}); };
  EXPECT_EQ(ScreenPicture(),
            Picture({
                Placed({{10, " C O R R E C T I O N  O F  E L E M E N T S"}}),
                Placed({{10, Repeated(61, '\xCD')}}),
                item("Comet       : ", "Hale-Bopp"),
                item("Prov. Name  : ", "C/1995 O1"),
                item("ICQ-Code    : ", "LOV01"),
                Placed({{1, "Date (UT)  :  "}, {17, "1996.2.29.979"}, {35, "TT.MM.JJ.XXX"}}),
                item("M M         : ", "S"),
                item("Brightness  : ", "[-0.8:"),
                item("Reference   : ", "AA"),
                Placed({{1, "Aperture    : "}, {17, "10.5"}, {30, kSb}}),
                Placed({{1, "Type        : "}, {17, "B"}, {30, kPm}}),
                item("f/          : ", "5"),
                item("Magnificatio: ", "25"),
                Placed({{1, "Coma diamete: "}, {17, ">12.5"}, {30, kLr}}),
                Placed({{1, "DC          : "}, {17, "7"}, {30, kTm}}),
                Placed({{1, "Length      : "}, {17, "2.5"}, {30, kBe}}),
                item("Pos. Angle  : ", "45"),
                item("FST         : ", "123"),
                item("Remarks     : ", "Example observation"),
                item("Remarks     : ", "second"),
                "Remarks     :",
                item("Remarks     : ", "fourth"),
                "Take over data ?    Yes        No",
                "",
                Placed({{1, " Select  =  \x18  \x19"}, {25, " [ESC] =  Save / Exit      k = correction"}}),
            }));
  EXPECT_TRUE(HasColours(10, 1, kYellow, kBlue));
  EXPECT_TRUE(HasColours(1, 3, kLightCyan, kMagenta));
  EXPECT_TRUE(HasColours(17, 3, kLightCyan, kLightGray));
}

TEST_F(VerifyCorrectTest, TheDateIsCorrectedPartByPartWithTheYearInTwoOrFourDigits) {
  struct Case {
    std::vector<KeyStep> entry;
    std::int16_t year;
    int beeps;
  };
  const Case cases[] = {
      {{"96", Key::Enter}, 1996, 0},
      {{"50", Key::Enter}, 1950, 0},
      {{"05", Key::Enter}, 2005, 0},  // a year from 2000 on can be corrected
      {{"49", Key::Enter}, 2049, 0},
      {{"2024", Key::Enter}, 2024, 0},
      {{"5", Key::Enter, "196", Key::Enter, "9x", Key::Enter, "1996", Key::Enter}, 1996, 3},
  };
  for (const Case& c : cases) {
    WriteRecords({NamedObservation("Newer"), HaleBopp()});
    sound.beeps = 0;
    std::vector<KeyStep> entry = {"32", Key::Enter, "28", Key::Enter, "13", Key::Enter, "2", Key::Enter};
    entry.insert(entry.end(), c.entry.begin(), c.entry.end());
    entry.insert(entry.end(), {"-1", Key::Enter, "1.5", Key::Enter, "999", Key::Enter});
    KeyScript keys;
    Correct(keys, 4, entry);
    CorrectObservation();
    const ObservationRecord o = Stored();
    EXPECT_EQ(o.obs_day, 28);
    EXPECT_EQ(o.obs_month, 2);
    EXPECT_EQ(o.obs_year, c.year);
    EXPECT_EQ(o.day_thousandths, 999);
    EXPECT_EQ(sound.beeps, 2 + c.beeps + 2) << c.year;
    EXPECT_TRUE(keys.Finished()) << c.year;
  }
  // The item shows the corrected date.
  KeyScript keys{Key::Enter, Key::Down,  Key::Down, Key::Down,  "k", "1",        Key::Enter,
                 "1",        Key::Enter, "05",      Key::Enter, "3", Key::Enter, Key::Esc};
  EXPECT_THROW(CorrectObservation(), KeyScriptExhausted);
  EXPECT_TRUE(Shows(17, 6, "2005.1.1.  3      TT.MM.JJ.XXX"));
}

// The day is typed first; once the month and the year are known, a day
// that they do not have rings and is asked again, before the thousandths.
TEST_F(VerifyCorrectTest, ADayThatTheMonthDoesNotHaveIsAskedAgain) {
  struct Case {
    const char *day, *month, *year;
    std::vector<const char*> days_asked;  // after the refusal; the last one is taken
    std::int16_t stored_day;
  };
  const Case cases[] = {
      {"31", "2", "1996", {"30", "29"}, 29}, {"29", "2", "97", {"28"}, 28},  // 1997 has no 29 February
      {"31", "4", "2024", {"30"}, 30},       {"29", "2", "2024", {}, 29},   {"31", "12", "1999", {}, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.day) + "." + c.month + "." + c.year);
    WriteRecords({NamedObservation("Newer"), HaleBopp()});
    sound.beeps = 0;
    std::vector<KeyStep> entry = {c.day, Key::Enter, c.month, Key::Enter, c.year, Key::Enter};
    for (const char* day : c.days_asked) entry.insert(entry.end(), {day, Key::Enter});
    entry.insert(entry.end(), {"500", Key::Enter});
    KeyScript keys;
    Correct(keys, 4, entry);
    CorrectObservation();
    EXPECT_TRUE(keys.Finished());
    EXPECT_EQ(sound.beeps, static_cast<int>(c.days_asked.size()));
    const ObservationRecord o = Stored();
    EXPECT_EQ(o.obs_day, c.stored_day);
    EXPECT_TRUE(IsCalendarDate(o.obs_day, o.obs_month, o.obs_year));
    EXPECT_EQ(o.day_thousandths, 500);
  }
}

TEST_F(VerifyCorrectTest, EveryCorrectedItemFollowsItsRule) {
  struct Checked {
    int item;
    std::vector<KeyStep> entry;
    int beeps;
    const char* stored;
  };
  const Checked cases[] = {
      {1, {"Halley", Key::Enter}, 0, "Halley                          "},
      {1, {Key::Enter}, 0, "                                "},
      {3, {"ab1", Key::Enter}, 0, "ab1  "},
      {5, {Key::Enter}, 0, " "},
      {5, {"p"}, 0, "P"},
      {6, {"9", Key::Enter, "[9.5", Key::Enter}, 1, "[9.5  "},
      {7, {"a", Key::Enter}, 0, "A "},
      {7, {Key::Enter, "b"}, 0, " B"},
      {8, {"12", Key::Enter, "12.50", Key::Enter}, 1, "12.5"},  // cut to the four places of the field
      {12, {">1", Key::Enter, ">1.5", Key::Enter}, 1, ">1.5 "},
      {14, {"5", Key::Enter}, 0, "     "},  // one character alone is no length
      {14, {Key::Enter}, 0, "     "},
      {14, {">5", Key::Enter}, 0, ">5   "},
      {14, {"12", Key::Enter, "x2", Key::Enter, "1.2", Key::Enter}, 2, "1.2  "},
      {16, {"12", Key::Enter, "321", Key::Enter}, 1, "321"},
      {20, {"new remark", Key::Enter}, 0, "new remark"},
  };
  const auto field = [](const ObservationRecord& o, int item) -> std::string {
    switch (item) {
      case 1:
        return o.comet_name.str();
      case 3:
        return o.observer_code.str();
      case 5:
        return o.magnitude_method.str();
      case 6:
        return o.brightness.str();
      case 7:
        return o.magnitude_reference.str();
      case 8:
        return o.aperture.str();
      case 12:
        return o.coma_diameter.str();
      case 14:
        return o.tail_length.str();
      case 16:
        return o.fst.str();
      default:
        return o.remarks[3].str();
    }
  };
  for (const Checked& c : cases) {
    WriteRecords({NamedObservation("Newer"), HaleBopp()});
    sound.beeps = 0;
    KeyScript keys;
    Correct(keys, c.item, c.entry);
    CorrectObservation();
    const std::string label = std::to_string(c.item) + " " + c.stored;
    EXPECT_EQ(field(Stored(), c.item), PadRight(c.stored, c.item == 20 ? 50 : 0)) << label;
    EXPECT_EQ(sound.beeps, c.beeps) << label;
    EXPECT_TRUE(keys.Finished()) << label;
  }
}

TEST_F(VerifyCorrectTest, OnlyYesWritesAndEscInALetterLeavesAtOnce) {
  const std::vector<std::uint8_t> before = ReadFileBytes(PathOf("Vds.dat"));
  {
    KeyScript keys;  // nothing corrected, taken over: the same bytes
    keys.Add({Key::Enter, Key::Esc, Key::Enter});
    CorrectObservation();
    EXPECT_EQ(ReadFileBytes(PathOf("Vds.dat")), before);
  }
  {
    KeyScript keys;
    Correct(keys, 1, {"Halley", Key::Enter}, Key::Right);
    keys.Add({Key::Enter});  // No
    CorrectObservation();
    EXPECT_TRUE(keys.Finished());
  }
  for (const int item : {5, 7, 9}) {
    KeyScript keys{Key::Enter, "k", "Halley", Key::Enter};
    for (int down = 1; down < item; ++down) keys.Add({Key::Down});
    keys.Add({"k", Key::Esc});
    CorrectObservation();
    EXPECT_TRUE(keys.Finished()) << item;
    EXPECT_FALSE(Shows(1, 23, "Take over data ?")) << item;
  }
  EXPECT_EQ(ReadFileBytes(PathOf("Vds.dat")), before);
  // The date reaches the file only with the take-over.
  KeyScript keys;
  Correct(keys, 4, {"2", Key::Enter, "2", Key::Enter, "02", Key::Enter, "2", Key::Enter}, Key::Right);
  keys.Add({Key::Enter});
  CorrectObservation();
  EXPECT_EQ(ReadFileBytes(PathOf("Vds.dat")), before);
}

// Another program changes the file while the user corrects: the correction
// goes to the observation shown while it is still at its place, and nothing
// the other program wrote is lost; otherwise nothing is written and the user
// is told.
TEST_F(VerifyCorrectTest, ACorrectionReachesTheObservationShownOrNothing) {
  struct Case {
    std::vector<ObservationRecord> elsewhere;  // the file as another program left it
    std::vector<std::string> stored;
  };
  const Case cases[] = {
      {{NamedObservation("Newer"), HaleBopp(), NamedObservation("Imported")}, {"Newer", "Halley", "Imported"}},
      {{NamedObservation("Imported"), NamedObservation("Newer"), HaleBopp()}, {"Imported", "Newer", "Hale-Bopp"}},
  };
  for (const Case& c : cases) {
    WriteRecords({NamedObservation("Newer"), HaleBopp()});
    const bool refused = c.stored.back() == "Hale-Bopp";
    KeyScript keys;
    Correct(keys, 1, {"Halley", Key::Enter}, Meanwhile{[&] { ReplaceElsewhere(c.elsewhere); }});
    keys.Add({Key::Enter});               // Yes
    if (refused) keys.Add({Key::Enter});  // after the notice
    CorrectObservation();
    EXPECT_TRUE(keys.Finished());
    EXPECT_EQ(StoredNames(), c.stored);
    EXPECT_EQ(Shows(16, 15, "Vds.dat changed meanwhile: nothing done"), refused);
  }
  // A file in use keeps the correction until it can be written.
  WriteRecords({NamedObservation("Newer"), HaleBopp()});
  LockHeldElsewhere import(PathOf("Vds.dat"));
  KeyScript keys;
  Correct(keys, 1, {"Halley", Key::Enter});
  keys.Add({Meanwhile{[&] { import.Release(); }}, Key::Enter});
  CorrectObservation();
  EXPECT_TRUE(keys.Finished());
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Newer", "Halley"}));
}

TEST_F(VerifyCorrectTest, VerifyShowsTheObservationChosenWhateverTheFileBecameMeanwhile) {
  KeyScript keys{Meanwhile{[&] {
                   ReplaceElsewhere({NamedObservation("Imported"), NamedObservation("Newer"), HaleBopp()});
                 }},
                 Key::Enter};
  EXPECT_THROW(VerifyObservation(), KeyScriptExhausted);
  EXPECT_TRUE(Shows(1, 3, "Comet       : Hale-Bopp"));
}

TEST_F(VerifyCorrectTest, EscInThePickerOrAMissingFileReturnsAtOnce) {
  for (auto* screen : {VerifyObservation, CorrectObservation}) {
    KeyScript keys{Key::Esc};
    screen();
    EXPECT_TRUE(keys.Finished());
  }
  ActiveFileName = "Missing";
  KeyScript keys{Key::Enter};
  CorrectObservation();
  EXPECT_TRUE(Shows(1, 1, "File VDS.Dat not found"));
  EXPECT_TRUE(keys.Finished());
}

}  // namespace
