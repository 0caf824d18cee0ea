// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <string>
#include <vector>

#include "database_test.h"
#include "elements/database.h"
#include "platform/real48.h"
#include "screen/colours.h"

namespace {

// What the form is given field by field (name to N; the remarks follow).
std::vector<std::string> HalleyTexts() {
  return {"Halley", "1P",    "1758",  "76",    "1986", "2000",  "1986", "2",
          "9.45",   "0.587", "0.967", "111.8", "58.1", "162.2", "5.5",  "4"};
}

class InputElementsTest : public DatabaseTest {
 protected:
  // Types `texts` (each ended by RETURN), four remarks, then `then`.
  static void Type(KeyScript& keys, const std::vector<std::string>& texts, std::initializer_list<KeyStep> then) {
    for (const std::string& text : texts) keys.Add({KeyStep(text), Key::Enter});
    keys.Add({"first remark", Key::Enter, Key::Enter, Key::Enter, "last", Key::Enter});
    keys.Add(then);
  }
};

TEST_F(InputElementsTest, EveryNumberIsAskedUntilItsRangeIsMet) {
  struct Case {
    int row;
    std::vector<std::string> tries;  // the last one is taken
    int beeps;
    const char* shown;  // at (29,row), 11 wide
  };
  const Case cases[] = {
      {4, {"5000.1", "-1", "76 ", "5000"}, 3, "    5000.00"},  // a trailing blank is no number
      {4, {"0"}, 0, "       0.00"},
      {6, {"1950.5", "x", "1950"}, 2, "    1950.00"},
      {7, {"1800", "2400", "1799", "19.5", "2399"}, 2, "       2399"},  // 1800 and 2400 without a beep
      {8, {"13", "0", "1"}, 2, "          1"},
      {9, {"32", "abc", "0", "0.5"}, 4, " 0.50000000"},  // below 1 rings yet 0.5 is taken
      {9, {"28.99"}, 0, "28.99000000"},                  // the last of February 1986
      {10, {"11", "0", "10.99"}, 2, "10.99000000"},
      {11, {"1.2", "1"}, 1, " 1.00000000"},
      {12, {"360", "359.9"}, 1, "359.90000000"},
      {13, {"-0.1", "0.1"}, 1, " 0.10000000"},
      {14, {"0", "0.0001"}, 1, " 0.00010000"},
      {15, {"30", "-10", "29.9"}, 2, "      29.90"},
      {16, {"25", "24.9"}, 1, "      24.90"},
  };
  for (const Case& c : cases) {
    sound.beeps = 0;
    std::vector<std::string> texts = HalleyTexts();
    texts.erase(texts.begin() + (c.row - 1));
    texts.insert(texts.begin() + (c.row - 1), c.tries.begin(), c.tries.end());
    KeyScript keys;
    Type(keys, texts, {Key::Right, Key::Enter});  // not taken over
    InputElements();
    EXPECT_EQ(sound.beeps, c.beeps) << "row " << c.row << ", last " << c.tries.back();
    EXPECT_EQ(Text(c.row, 29, 12), std::string(c.shown) + (std::string(c.shown).size() < 12 ? " " : ""))
        << "row " << c.row;
    EXPECT_TRUE(keys.Finished()) << "row " << c.row;
  }
  EXPECT_FALSE(std::filesystem::exists(PathOf("Komet.dat")));
}

// The day comes after its month and year, and must be one that they have.
TEST_F(InputElementsTest, APerihelionDayThatTheMonthDoesNotHaveRingsAndIsAskedAgain) {
  struct Case {
    const char *year, *month;
    std::vector<std::string> days;  // the last one is taken
    int beeps;
  };
  const Case cases[] = {
      {"1986", "2", {"31", "29.5", "28.75"}, 2},
      {"1996", "2", {"30.1", "29.5"}, 1},  // a leap year
      {"1986", "4", {"31", "30.9"}, 1},
      {"1986", "1", {"31.99"}, 0},
      {"1986", "3", {"0.5"}, 1},  // below 1 rings as ever, and is taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "-" + c.month);
    sound.beeps = 0;
    std::filesystem::remove(PathOf("Komet.dat"));
    std::vector<std::string> texts = HalleyTexts();
    texts[6] = c.year;
    texts[7] = c.month;
    texts.erase(texts.begin() + 8);
    texts.insert(texts.begin() + 8, c.days.begin(), c.days.end());
    KeyScript keys;
    Type(keys, texts, {Key::Enter});
    InputElements();
    EXPECT_TRUE(keys.Finished());
    EXPECT_EQ(sound.beeps, c.beeps);
    const std::vector<CometRecord> stored = StoredRecords();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].perihelion_day, Real48Round(std::stod(c.days.back())));
  }
}

TEST_F(InputElementsTest, TheFormAndItsTextsAsStored) {
  KeyScript keys;
  std::vector<std::string> texts = HalleyTexts();
  texts[1] = "C/1995 O1";
  Type(keys, texts, {Key::Enter});
  InputElements();
  EXPECT_EQ(Text(1, 1, 29), "Input name of comet       : H");
  EXPECT_EQ(Text(20), "Remarks                   : last....................................            ");
  EXPECT_EQ(Text(21), std::string(80, ' '));  // the exit hint goes with the name
  EXPECT_EQ(Text(23, 1, 36), "Take over data ?    Yes        No   ");
  EXPECT_EQ(FreeDiskBytes, 100000 - 204);

  // A missing file is begun with the comet, without a position question.
  const std::vector<CometRecord> stored = StoredRecords();
  ASSERT_EQ(stored.size(), 1u);
  const CometRecord& halley = stored[0];
  EXPECT_EQ(halley.comet_name, PadCometName("Halley"));
  EXPECT_EQ(halley.comet_name.size(), 32u);
  EXPECT_EQ(halley.provisional_designation, "C/1995 O1   ");
  EXPECT_EQ(halley.discovery_date, "1758      ");
  EXPECT_EQ(halley.epoch_text, "1986      ");
  EXPECT_EQ(halley.remarks[0], "first remark");
  EXPECT_EQ(halley.remarks[1], "");
  EXPECT_EQ(halley.remarks[3], "last");
  EXPECT_EQ(halley.period_years, 76);
  EXPECT_EQ(halley.perihelion_year, 1986);
  EXPECT_EQ(halley.perihelion_month, 2);
  EXPECT_EQ(halley.perihelion_day, Real48Round(9.45));
  EXPECT_EQ(halley.inclination, Real48Round(162.2));
  EXPECT_EQ(halley.magnitude_n, 4);
  EXPECT_EQ(halley.return_year, 0);
}

TEST_F(InputElementsTest, FormWhileTheNameIsTyped) {
  {
    KeyScript keys{"Halley"};
    EXPECT_THROW(InputElements(), KeyScriptExhausted);
  }
  const std::string remarks = "Remarks                   : " + std::string(40, '.');
  EXPECT_EQ(ScreenPicture(), Picture({
                                 "Input name of comet       : Halley" + std::string(26, '.'),
                                 "Input provisional name    : ............ ",
                                 "Date of discovery         : .......... ",
                                 "Time of orbitation        : ...... ",
                                 "Epoche of elements        : .......... ",
                                 "Equinox      (1950/2000)  : .... ",
                                 "Year of perihelion  (YYYY): .... ",
                                 "Month of perihelion       : .. ",
                                 "Day of perihelion         : ........... ",
                                 "Distanz of perihelion  q  : ........... ",
                                 "Exccentricity          e  : ........... ",
                                 "Argument of perihelion p  : ........... ",
                                 "Longitude asc. node    w  : ........... ",
                                 "Inclination            i  : ........... ",
                                 "Parameter of brightness M0: ..... ",
                                 "Parameter of brightness N : ..... ",
                                 remarks,
                                 remarks,
                                 remarks,
                                 remarks,
                                 Placed({{30, "Exit through  RETURN "}}),
                             }));
}

TEST_F(InputElementsTest, DesignationsAreStoredAsTheyAreTyped) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  for (const Case& c : {Case{"", "            "}, Case{"2P", "2P"}, Case{"123", "123"}, Case{"C/19", "C/19        "},
                        Case{"C/1995 O1ab", "C/1995 O1ab "}}) {
    std::filesystem::remove(PathOf("Komet.dat"));
    KeyScript keys;
    std::vector<std::string> texts = HalleyTexts();
    texts[1] = c.typed;
    Type(keys, texts, {Key::Enter});
    InputElements();
    ASSERT_EQ(StoredRecords().size(), 1u);
    EXPECT_EQ(StoredRecords()[0].provisional_designation, c.stored) << c.typed;
  }
}

TEST_F(InputElementsTest, TheCometIsInsertedAtTheChosenPosition) {
  struct Case {
    std::vector<KeyStep> position;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{}, {"Halley", "A", "B", "C"}},
      {{Key::Down}, {"A", "Halley", "B", "C"}},
      {{Key::PgDn}, {"A", "B", "C", "Halley"}},
  };
  for (const Case& c : cases) {
    WriteRecords({"A", "B", "C"});
    KeyScript keys;
    Type(keys, HalleyTexts(), {Key::Enter});
    for (const KeyStep& key : c.position) keys.Add({key});
    keys.Add({Key::Enter});
    InputElements();
    EXPECT_EQ(StoredNames(), c.order);
    EXPECT_EQ(Text(23, 1, 54), "Which position should the data be written to ?   0 - 3");
    EXPECT_EQ(Text(10, 35, 19), "    Move records   ");
    EXPECT_EQ(Text(12, 42, 5), "100 %");
    EXPECT_EQ(ScreenCell(25, 14).ch, 0xDB);
    EXPECT_EQ(ScreenCell(62, 14).ch, 0xDB);
  }
  EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "Komet.dat");
}

// Another program changes the file while the position is asked: the comet
// typed is kept, in front of the comet it was meant for when that is still
// there, else behind the last.
TEST_F(InputElementsTest, ACometTypedIsKeptWhateverTheFileBecameMeanwhile) {
  struct Case {
    std::vector<std::string> elsewhere;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{"A", "B", "C", "D"}, {"A", "B", "Halley", "C", "D"}},
      {{"A"}, {"A", "Halley"}},
      {{}, {"Halley"}},
  };
  for (const Case& c : cases) {
    WriteRecords({"A", "B", "C"});
    KeyScript keys;
    Type(keys, HalleyTexts(), {Key::Enter, Key::Down, Key::Down});
    keys.Add({Meanwhile{[&] {
                if (c.elsewhere.empty()) {
                  std::filesystem::remove(PathOf("Komet.dat"));
                  return;
                }
                std::vector<CometRecord> records;
                for (const std::string& name : c.elsewhere) records.push_back(CometFile::Named(name));
                ReplaceElsewhere(records);
              }},
              Key::Enter});
    InputElements();
    EXPECT_TRUE(keys.Finished());
    EXPECT_EQ(StoredNames(), c.order);
  }
}

TEST_F(InputElementsTest, NothingIsStoredWhenTheUserLeaves) {
  WriteRecords({"A"});
  const std::vector<std::uint8_t> before = ReadFileBytes(PathOf("Komet.dat"));
  {
    KeyScript keys{Key::Enter};  // an empty name
    InputElements();
    EXPECT_TRUE(keys.Finished());
    EXPECT_EQ(FreeDiskBytes, 100000 - 204);
  }
  {
    KeyScript keys;
    Type(keys, HalleyTexts(), {Key::Right, Key::Enter});  // No
    InputElements();
  }
  {
    KeyScript keys;
    Type(keys, HalleyTexts(), {Key::Enter, Key::Down, Key::Esc});  // ESC at the position
    InputElements();
  }
  EXPECT_EQ(ReadFileBytes(PathOf("Komet.dat")), before);
  EXPECT_EQ(FreeDiskBytes, 100000 - 3 * 204);
}

// Nothing the user would type could be stored, so the form is not offered.
TEST_F(InputElementsTest, ANameThatCannotBeAFileIsRefusedBeforeTheForm) {
  std::filesystem::create_directory(PathOf("Komet.dat"));
  KeyScript keys{Key::Enter};
  InputElements();
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("Komet.dat")));
  EXPECT_TRUE(Shows(16, 15, "Error in filename Komet.dat - read only"));
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_TRUE(keys.Finished());
}

TEST_F(InputElementsTest, AWriteThatFailsMidwayKeepsTheFileAndSaysSo) {
  WriteRecords({"A", "B"});
  const std::vector<std::uint8_t> before = ReadFileBytes(PathOf("Komet.dat"));
  FailingWrites failing(1);
  KeyScript keys;
  Type(keys, HalleyTexts(), {Key::Enter, Key::Enter, Key::Enter});  // position 0, then RETURN after the message
  InputElements();
  EXPECT_EQ(ReadFileBytes(PathOf("Komet.dat")), before);
  EXPECT_TRUE(Shows(16, 15, "File not written, it is kept as it was "));
  EXPECT_TRUE(keys.Finished());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(InputElementsTest, AFullDiskRefusesTheForm) {
  FreeDiskBytes = 204;
  KeyScript keys{Key::Enter};
  InputElements();
  EXPECT_EQ(Text(16, 24, 16), "   Disk full !! ");
  EXPECT_EQ(FreeDiskBytes, 0);
  EXPECT_TRUE(keys.Finished());
}

}  // namespace
