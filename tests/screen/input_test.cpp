// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/input.h"

#include <filesystem>

#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "screen/record_rewrite.h"
#include "support/program_test.h"

namespace {

using InputTest = ProgramTest;

TEST_F(InputTest, EditFieldFollowsItsTypingRules) {
  struct Case {
    int width;
    std::initializer_list<KeyStep> keys;
    const char* result;
  };
  const Case cases[] = {
      {5, {"123456"}, "12346"},                                           // the last place is overwritten
      {5, {"ab", Key::Left, Key::Left, " "}, " ab"},                      // a blank inserts
      {2, {"ab", Key::Left, Key::Left, " "}, " a"},                       // ... and never grows the text
      {5, {Key::Backspace}, "."},                                         // backspace leaves a dot
      {5, {"ab", Key::Backspace, Key::Backspace}, ".."},                  // one dot for each
      {5, {"abc", Key::Left, Key::Backspace, "x"}, "axc"},                // typing over the dot
      {5, {Key::Right, Key::Right, Key::Right, "x"}, "x"},                // typed beyond the end: appended
      {5, {Key::Esc, "\t\x03", Key::Up}, ""},                             // ignored keys
      {8, {"\x84\x94\x8E\x99\x81\xE1\x9A"}, "\x84\x94\x8E\x99\x81\xE1"},  // umlauts and sharp s, not 154
  };
  for (const auto& c : cases) {
    KeyScript keys(c.keys);
    keys.Add({Key::Enter});
    EXPECT_EQ(EditField(10, 3, c.width), c.result) << c.width;
    EXPECT_TRUE(keys.Finished());
  }
}

TEST_F(InputTest, EditFieldShowsDotsAndWritesTheBufferOverThem) {
  KeyScript keys{"ab", Key::Enter};
  EXPECT_EQ(EditField(10, 3, 6), "ab");
  EXPECT_EQ(Text(3, 10, 7), "ab.... ");
  EXPECT_EQ(CursorScreenColumn(), 12);
}

TEST_F(InputTest, FileExistsTellsTheThreeOutcomesAndLeavesNoFile) {
  WriteFileBytes(dir.path() + "OLD.TXT", {'x'});
  EXPECT_EQ(FileExists(dir.path() + "old.txt"), FileTest::kExists);

  EXPECT_EQ(FileExists(dir.path() + "new.txt"), FileTest::kNameUsable);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "new.txt"));

  EXPECT_EQ(FileExists(dir.path() + "nodir/new.txt"), FileTest::kNameUnusable);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "nodir"));

  std::filesystem::create_directory(dir.path() + "sub.txt");  // there, but not a file
  EXPECT_EQ(FileExists(dir.path() + "sub.txt"), FileTest::kNameUnusable);
}

TEST_F(InputTest, PositionPickerCountsBetweenZeroAndTheRecordCount) {
  struct Case {
    int records;
    std::initializer_list<KeyStep> keys;
    int position;
  };
  const Case cases[] = {
      {3, {Key::Down, Key::Down, Key::Down, Key::Down, Key::Down}, 3},
      {3, {Key::PgDn}, 3},
      {3, {Key::Up}, 0},
      {30, {Key::PgDn, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::PgUp}, 0},  // from 15
      {30, {Key::PgDn, Key::PgDn, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::PgUp}, 15},
      {30, {"QP"}, 11},
  };
  for (const auto& c : cases) {
    RecordFile file(4);
    ASSERT_TRUE(file.Create(dir.path() + "f.dat"));
    const std::uint8_t record[4] = {};
    for (int i = 0; i < c.records; ++i) file.Write(record);
    KeyScript keys(c.keys);
    keys.Add({Key::Enter});
    EXPECT_EQ(PickRecordPosition(file), c.position);
    EXPECT_EQ(Text(24, 1, 4), FormatInt(c.position, 4));
  }
  EXPECT_EQ(Text(24, 7, 19), "Cursor Keys  \x19\x18  +/");
}

TEST_F(InputTest, PositionPickerUnderItsQuestion) {
  RecordFile file(4);
  ASSERT_TRUE(file.Create(dir.path() + "f.dat"));
  const std::uint8_t record[4] = {};
  for (int i = 0; i < 3; ++i) file.Write(record);
  {
    KeyScript keys{Key::Down, Key::Down};
    EXPECT_THROW(AskTargetPosition(file, "Which position should the data be written to ?   "), KeyScriptExhausted);
  }
  EXPECT_EQ(
      ScreenPicture(),
      Picture({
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
          "",  // rows 1 to 11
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
          "",  // rows 12 to 22
          "Which position should the data be written to ?   0 - 3",
          Placed({{1, "   2"}, {7, "Cursor Keys  \x19\x18  +/-  1       PgDn/PgUp  +/- 10    [RETURN]      [ESC] "}}),
      }));
}

TEST_F(InputTest, PositionPickerLeavesOnEsc) {
  RecordFile file(4);
  ASSERT_TRUE(file.Create(dir.path() + "f.dat"));
  KeyScript keys{Key::Down, Key::Esc};
  PickRecordPosition(file);
  EXPECT_EQ(LastKey, 27);
  EXPECT_TRUE(ScreenDirty);
}

}  // namespace
