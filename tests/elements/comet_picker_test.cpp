// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/comet_picker.h"

#include <vector>

#include "database_test.h"
#include "elements/state.h"
#include "platform/pascal_text.h"
#include "screen/colours.h"

namespace {

const std::string kHint = "Select: \x18\x19   Next  : PgDn / PgUp          Choice : [RETURN]         Exit: [ESC]";

class CometPickerTest : public DatabaseTest {
 protected:
  // A list line: the number, the name in 32 places, the designation from column 42.
  static std::string Listed(int record) {
    return FormatInt(record, 3) + " " + PadCometName("Comet " + std::to_string(record)) + "     " +
           PadRight("C/" + std::to_string(record), 12);
  }
  static std::string Line(int row) { return Text(row, 1, 53); }
  void WriteNumberedComets(int count) {
    std::vector<CometRecord> comets;
    for (int i = 0; i < count; ++i)
      comets.push_back(NamedComet("Comet " + std::to_string(i), "C/" + std::to_string(i)));
    WriteRecords(comets);
  }
};

TEST_F(CometPickerTest, PagesOfTwentyOneRecords) {
  struct Case {
    int records;
    std::vector<KeyStep> keys;
    int first_shown;  // on row 1
    int last_shown;
    int end_of_file_row;  // 0: not at the end
    int chosen;
    int chosen_row;
  };
  const Case cases[] = {
      {5, {}, 0, 4, 6, 4, 5},
      {5, {Key::Down}, 0, 4, 6, 4, 5},
      {5, {Key::Up, Key::Up, Key::Up, Key::Up}, 0, 4, 6, 0, 1},
      {5, {Key::Up, Key::Up, Key::Up, Key::Up, Key::Up}, 0, 4, 6, 0, 1},
      {21, {}, 0, 20, 22, 20, 21},
      {22, {}, 0, 20, 0, 20, 21},
      {22, {Key::PgDn}, 20, 21, 3, 21, 2},
      {30, {Key::PgDn}, 20, 29, 11, 29, 10},
      {30, {Key::PgDn, Key::PgUp}, 0, 20, 0, 20, 21},
      // Up on the first line of a short last page stays on it.
      {30,
       {Key::PgDn, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up},
       20,
       29,
       11,
       20,
       1},
      // The next page starts with the highlighted record.
      {30, {"HHHHHHHHHHHHH", Key::PgDn}, 7, 27, 0, 27, 21},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    DataDirectory = dir.path();
    ActiveFileName = "Komet";
    WriteNumberedComets(c.records);
    KeyScript keys;
    for (const KeyStep& key : c.keys) keys.Add({key});
    keys.Add({Key::Enter});
    const std::string label = std::to_string(c.records) + " records, " + std::to_string(c.keys.size()) + " keys";

    ASSERT_TRUE(PickComet()) << label;
    const int last_row = c.last_shown - c.first_shown + 1;
    for (int row = 1; row <= last_row; ++row) EXPECT_EQ(Line(row), Listed(c.first_shown + row - 1)) << label;
    if (c.end_of_file_row > 0) {
      EXPECT_EQ(Text(c.end_of_file_row, 1, 12), "End of File ") << label;
      EXPECT_TRUE(HasColours(1, c.end_of_file_row, kLightRed, kMagenta)) << label;
    }
    EXPECT_EQ(Text(last_row + 1, 1, 3), c.end_of_file_row > 0 ? "End" : "   ") << label;
    EXPECT_EQ(SelectedComet, c.chosen) << label;
    EXPECT_EQ(LastKey, 13);
    EXPECT_TRUE(HasColours(1, c.chosen_row, kLightCyan, kLightGray)) << label;
    EXPECT_EQ(Text(c.chosen_row, 1, 3), FormatInt(c.chosen, 3)) << label;
    EXPECT_TRUE(Shows(1, 23, kHint)) << label;
  }
}

TEST_F(CometPickerTest, PageOfAShortFile) {
  WriteRecords({NamedComet("Hale-Bopp", "C/1995 O1"), NamedComet("Halley", "1P"), NamedComet("Tempel 1", "9P")});
  {
    KeyScript keys;
    EXPECT_THROW(PickComet(), KeyScriptExhausted);
  }
  EXPECT_EQ(ScreenPicture(), Picture({
                                 Placed({{1, "  0 Hale-Bopp"}, {42, "C/1995 O1"}}),
                                 Placed({{1, "  1 Halley"}, {42, "1P"}}),
                                 Placed({{1, "  2 Tempel 1"}, {42, "9P"}}),
                                 "End of File",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",  // rows 5 to 14
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",  // rows 15 to 22
                                 kHint,
                             }));
}

TEST_F(CometPickerTest, HighlightLeavesANumberInTheListColours) {
  WriteNumberedComets(5);
  KeyScript keys{Key::Up, Key::Esc};
  EXPECT_FALSE(PickComet());
  EXPECT_EQ(LastKey, 27);
  EXPECT_TRUE(HasColours(1, 5, kLightCyan, kMagenta));
  EXPECT_TRUE(HasColours(1, 4, kLightCyan, kLightGray));
  EXPECT_TRUE(HasColours(5, 1, kLightCyan, kMagenta));
  EXPECT_TRUE(ScreenDirty);
}

TEST_F(CometPickerTest, AnEmptyFileOffersNoChoice) {
  WriteFileBytes(PathOf("KOMET.DAT"), std::vector<std::uint8_t>(kCometRecordSize - 1, 0x20));
  KeyScript keys{Key::Enter, Key::Down, Key::Enter, Key::Esc};
  EXPECT_FALSE(PickComet());
  EXPECT_EQ(LastKey, 27);
  EXPECT_EQ(sound.beeps, 2);
  EXPECT_EQ(Text(1, 1, 12), "End of File ");
  EXPECT_EQ(Text(2, 1, 3), "   ");
}

TEST_F(CometPickerTest, RecordsBeyondWhatCallersCanCountAreNotOffered) {
  WriteFileBytes(PathOf("Komet.dat"), std::vector<std::uint8_t>((kMaxCometRecords + 3) * kCometRecordSize, 0));
  KeyScript keys;
  for (int page = 0; page < kMaxCometRecords / 20 + 2; ++page) keys.Add({Key::PgDn});
  keys.Add({Key::Enter});
  ASSERT_TRUE(PickComet());
  EXPECT_EQ(Text(1, 1, 6), "32766 ");
  EXPECT_EQ(Text(2, 1, 11), "End of File");
  EXPECT_EQ(SelectedComet, kMaxCometRecords - 1);
}

TEST_F(CometPickerTest, AMissingFileIsReportedWhateverItsName) {
  ActiveFileName = "Season";
  LastKey = 13;
  KeyScript keys{Key::Esc, Key::Enter};
  EXPECT_FALSE(PickComet());
  EXPECT_EQ(Text(1, 1, 26), "File Komet.Dat not found  ");
  EXPECT_EQ(Text(15, 1, 21), "Please press [RETURN]");
  EXPECT_EQ(LastKey, 13);
  EXPECT_TRUE(keys.Finished());
}

// A damaged record's control bytes are shown, not obeyed: the line stays
// where it is and the next line is not overwritten.
TEST_F(CometPickerTest, ControlBytesOfAStoredNameAreShownAsCharacters) {
  WriteRecords({NamedComet("Ha\rl\nley\b\x07"), NamedComet("Encke")});
  KeyScript keys{Key::Esc};
  PickComet();
  EXPECT_TRUE(Shows(1, 1, "  0 Ha\rl\nley\b\x07 "));
  EXPECT_TRUE(Shows(1, 2, "  1 Encke "));
  EXPECT_EQ(sound.beeps, 0);
}

}  // namespace
