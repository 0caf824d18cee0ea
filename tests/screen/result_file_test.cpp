// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/result_file.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "screen/colours.h"
#include "screen/panel.h"
#include "support/program_test.h"

namespace {

class ResultFileTest : public ProgramTest {
 protected:
  ResultFileTest() { OpenPanel(kDialogLeft, kDialogTop, kDialogRight, kDialogBottom, Colours.ScreenBackground); }
  static constexpr ResultFileDialog kLeaving{30, 10, ".Dat", 15, 12, 1000, false};
  static constexpr ResultFileDialog kAskingAgain{15, 4, ".Icq", 15, 6, 500, true};
};

TEST_F(ResultFileTest, ANewOrExistingNameGivesItsFileAndTheAnswerToTheQuestion) {
  WriteFileBytes(dir.path() + "OLD.dat", {1, 2, 3});
  struct Case {
    std::initializer_list<KeyStep> keys;
    bool chosen;
    const char* name;
    bool append;
  };
  const Case cases[] = {
      {{"new", Key::Enter}, true, "new", false},
      {{"old", Key::Enter, "y"}, true, "old", false},
      {{"old", Key::Enter, Key::Down, "N"}, true, "old", true},  // a cursor key answers nothing
      {{"old", Key::Enter, Key::Esc}, false, "", false},
      {{Key::Enter}, false, "", false},  // no name, no file
  };
  for (const Case& c : cases) {
    KeyScript keys(c.keys);
    const auto file = AskResultFile(kLeaving);
    EXPECT_TRUE(keys.Finished()) << c.name;
    ASSERT_EQ(file.has_value(), c.chosen) << c.name;
    if (!file) continue;
    EXPECT_EQ(file->name, c.name);
    EXPECT_EQ(file->path, dir.path() + c.name + ".Dat");
    EXPECT_EQ(file->append, c.append);
  }
  EXPECT_EQ(ReadFileBytes(dir.path() + "OLD.dat"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(ResultFileTest, AnUnusableNameIsRefusedAndAskedAgainWhereTheDialogSaysSo) {
  {
    KeyScript keys{"nodir/x", Key::Enter};
    EXPECT_FALSE(AskResultFile(kLeaving));
    EXPECT_TRUE(Shows(24, 19, "Error in filename "));
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_EQ(sound.paused_ms, 300 + 1000);
  }
  KeyScript keys{"nodir/x", Key::Enter, "good", Key::Enter};
  const auto file = AskResultFile(kAskingAgain);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->path, dir.path() + "good.Icq");
  EXPECT_TRUE(Shows(24, 13, "Error in filename "));
}

TEST_F(ResultFileTest, ActivationIsAskedOnRowTwelve) {
  KeyScript keys{"x", "y"};
  EXPECT_TRUE(AskActivateFile());
  EXPECT_TRUE(Shows(16, 19, "Activate this file (y/n) ? : "));
  KeyScript no{"n"};
  EXPECT_FALSE(AskActivateFile());
}

TEST_F(ResultFileTest, ANewVersionTakesTheFilesPlaceWithItsOldContentWhenAppended) {
  const std::string path = dir.path() + "Found.Dat";
  WriteFileBytes(path, {1, 2, 3, 4, 5});  // two records of two bytes and a partial one
  const std::vector<std::uint8_t> records = {6, 7, 8, 9, 10, 11};
  ASSERT_TRUE(WriteResultRecords({"Found", path, true}, 2, records));
  // The partial record is kept, filled to a whole one, and the new records
  // follow on their own places.
  EXPECT_EQ(ReadFileBytes(path), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11}));
  ASSERT_TRUE(WriteResultRecords({"Found", path, false}, 2, records));
  EXPECT_EQ(ReadFileBytes(path), records);

  const std::string text = dir.path() + "obs.Icq";
  WriteFileBytes(text, {'o', 'l', 'd'});
  ASSERT_TRUE(WriteResultText({"obs", text, true}, {"one", "two"}));
  const std::string expected = "oldone\r\ntwo\r\n";
  EXPECT_EQ(ReadFileBytes(text), std::vector<std::uint8_t>(expected.begin(), expected.end()));
  ASSERT_TRUE(WriteResultText({"obs", text, false}, {"new"}));
  EXPECT_EQ(ReadFileBytes(text), (std::vector<std::uint8_t>{'n', 'e', 'w', '\r', '\n'}));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Found.Dat", "obs.Icq"}));
}

TEST_F(ResultFileTest, AFileThatCannotBeReplacedIsLeftAlone) {
  const std::string path = dir.path() + "Busy.Dat";
  std::filesystem::create_directory(path);
  KeyScript keys{Key::Enter, Key::Enter};  // after each message
  EXPECT_FALSE(WriteResultRecords({"Busy", path, false}, 2, std::vector<std::uint8_t>{1, 2}));
  EXPECT_FALSE(WriteResultText({"Busy", path, true}, {"line"}));
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_TRUE(keys.Finished());
}

}  // namespace
