// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/file_viewer.h"

#include <string>
#include <vector>

#include "platform/pascal_text.h"
#include "tool_screen_test.h"

namespace {

class FileViewerTest : public ToolScreenTest {
 protected:
  FileViewerTest() {
    for (int i = 1; i <= 25; ++i) WriteText(NumberedName("f", i, ".txt"), {"x"});
    WriteText("other.dat", {"x"});
  }

  static std::string NumberedName(const char* prefix, int n, const char* extension) {
    const std::string digits = std::to_string(n);
    std::string name(prefix);
    return name.append(3 - digits.size(), '0').append(digits).append(extension);
  }
  // The name on row `row` (1 to 10) of the list: column 5 of the list
  // panel's rows 2 to 11, the panel starting at column 55, row 10.
  static std::string Listed(int row) {
    std::string name = Text(10 + row, 59, 12);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
  }
  // The chooser shown after `keys`, which leave it waiting for the next.
  static void Choose(std::initializer_list<KeyStep> keys) {
    KeyScript script(keys);
    EXPECT_THROW(FileViewer(), KeyScriptExhausted);
  }
  // The file typed on the chooser, then `keys` in the viewer and ESC.
  static void View(std::string_view name, std::initializer_list<KeyStep> keys) {
    KeyScript script{Key::Enter, name, Key::Enter};
    script.Add(keys);
    script.Add({Key::Esc});
    FileViewer();
    EXPECT_TRUE(script.Finished());
  }
  static std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
  }
};

TEST_F(FileViewerTest, TheListScrollsByOneAndPagesByTen) {
  struct Case {
    std::vector<KeyStep> keys;
    int first;  // the number of the name on the top row
  };
  const Case cases[] = {
      {{}, 1},
      {{Key::Down}, 2},
      {{"P"}, 2},
      {{Key::Up}, 1},
      {{Key::PgDn}, 11},
      {{Key::PgDn, Key::PgDn}, 16},  // the last ten
      {{Key::PgDn, Key::PgDn, Key::Down}, 16},
      {{Key::PgDn, Key::PgDn, Key::PgUp}, 6},
      {{Key::PgDn, Key::PgUp, Key::PgUp}, 1},
  };
  for (const Case& c : cases) {
    FileFilter = "*.txt";
    KeyScript script;
    for (const KeyStep& key : c.keys) script.Add({key});
    EXPECT_THROW(FileViewer(), KeyScriptExhausted);
    SCOPED_TRACE(Listed(1));
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(Listed(row), NumberedName("f", c.first + row - 1, ".txt"));
  }
}

TEST_F(FileViewerTest, TabChangesTheFilter) {
  Choose({Key::Tab, "*.DAT", Key::Enter});
  EXPECT_EQ(FileFilter, "*.DAT");
  EXPECT_EQ(Listed(1), "other.dat");
  for (int row = 2; row <= 10; ++row) EXPECT_EQ(Listed(row), "");

  Choose({Key::Tab, "*.xyz", Key::Enter});
  EXPECT_TRUE(Shows(59, 15, " No files "));

  // An empty filter lists every file.
  Choose({Key::Tab, Key::Enter, Key::PgDn, Key::PgDn, Key::PgDn});
  EXPECT_EQ(FileFilter, "*.*");
  EXPECT_EQ(Listed(10), "other.dat");
}

TEST_F(FileViewerTest, ALongNameEndsWhereTheListPanelEnds) {
  WriteText("a_name_of_twenty_six_chars", {});
  WriteText("b", {});
  Choose({Key::Tab, "?*", Key::Enter});
  EXPECT_EQ(Text(11, 55, 18), "    a_name_of_twen");
  EXPECT_EQ(Listed(2), "b");
}

TEST_F(FileViewerTest, MoreThan500NamesAreCutAndTheChooserSaysSo) {
  for (int i = 1; i <= 500; ++i) WriteText(NumberedName("n", i, ".icq"), {});
  const std::string note = "Only the first 500 matching names are listed";
  Choose({Key::Tab, "*.icq", Key::Enter});
  EXPECT_FALSE(Shows(11, 14, note));
  WriteText("n501.icq", {});
  const std::string pages(50, 'Q');  // capital Q pages like PgDn
  Choose({Key::Tab, "*.icq", Key::Enter, std::string_view(pages)});
  EXPECT_TRUE(Shows(11, 14, note));
  EXPECT_EQ(Listed(1), "n491.icq");
  EXPECT_EQ(Listed(10), "n500.icq");
  Choose({Key::Tab, "*.icq", Key::Enter, Key::Tab, "*.txt", Key::Enter});
  EXPECT_EQ(Text(14, 11, 44), std::string(44, ' '));
}

TEST_F(FileViewerTest, ChooserLayout) {
  FileFilter = "*.txt";
  Choose({});
  // The chooser's panel starts at column 10, row 8; the list's at 55, 10.
  const auto name = [](int n) { return NumberedName("f", n, ".txt"); };
  EXPECT_EQ(ScreenPicture(), Picture({"",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      Row({{19, "Please input the complete filename (max. 12 figures)"}}),
                                      "",
                                      Row({{59, name(1)}}),
                                      Row({{24, "[RETURN] = Exit   "}, {59, name(2)}}),
                                      Row({{59, name(3)}}),
                                      Row({{59, name(4)}}),
                                      Row({{59, name(5)}}),
                                      Row({{24, "File filter "}, {59, name(6)}}),
                                      Row({{59, name(7)}}),
                                      Row({{59, name(8)}}),
                                      Row({{59, name(9)}}),
                                      Row({{21, "(*.vds; *.txt; *.icq ... )"}, {59, name(10)}}),
                                      "",
                                      "",
                                      Row({{29, "\x18\x19  PgDn/PgUp  Tab = Choose   RETURN = Exit "}})}));
}

TEST_F(FileViewerTest, TwentyTwoLinesStandStillAndTwentyThreeScrollByOne) {
  WriteText("v22.txt", Numbered(22));
  View("v22.txt", {Key::Down});
  EXPECT_EQ(Text(2, 1, 6), "line 1");
  EXPECT_EQ(Text(23, 1, 7), "line 22");

  WriteText("v23.txt", Numbered(23));
  struct Case {
    std::vector<KeyStep> keys;
    int top;
  };
  for (const Case& c :
       {Case{{Key::Down}, 2}, Case{{Key::Down, Key::Down}, 2}, Case{{Key::Down, Key::Up}, 1}, Case{{Key::Up}, 1}}) {
    KeyScript script{Key::Enter, "v23.txt", Key::Enter};
    for (const KeyStep& key : c.keys) script.Add({key});
    script.Add({Key::Esc});
    FileViewer();
    EXPECT_EQ(Text(2), PadRight("line " + std::to_string(c.top), 80));
    EXPECT_EQ(Text(23), PadRight("line " + std::to_string(c.top + 21), 80));
  }
}

TEST_F(FileViewerTest, LongLinesShowTheirFirst80Characters) {
  const std::string long_line = std::string(80, 'a') + std::string(20, 'b');
  WriteText("long.txt", {long_line, "", "short"});
  View("long.txt", {});
  EXPECT_EQ(Text(2), std::string(80, 'a'));
  EXPECT_EQ(Text(3), std::string(80, ' '));
  EXPECT_TRUE(Shows(1, 4, "short"));
}

// A binary file's bell and backspace are shown as characters, neither rung
// nor obeyed.
TEST_F(FileViewerTest, ControlBytesOfAFileAreShownNotObeyed) {
  WriteText("binary.txt", {"ab\a\bcd", "next"});
  View("binary.txt", {});
  EXPECT_TRUE(Shows(1, 2, "ab\a\bcd "));
  EXPECT_TRUE(Shows(1, 3, "next"));
  EXPECT_EQ(sound.beeps, 0);
}

TEST_F(FileViewerTest, MoreThan1000LinesAreCutAndTheViewerSaysSo) {
  const std::string note = "Only the first 1000 lines are shown";
  WriteText("big.txt", Numbered(1000));
  View("big.txt", {});
  EXPECT_FALSE(Shows(20, 25, note));

  WriteText("big.txt", Numbered(1001));
  const std::string downs(1000, 'P');  // capital P scrolls like the cursor key
  View("big.txt", {std::string_view(downs)});
  EXPECT_TRUE(Shows(20, 25, note));
  EXPECT_EQ(Text(23, 1, 9), "line 1000");
  EXPECT_EQ(Text(2, 1, 9), "line 979 ");
}

TEST_F(FileViewerTest, ViewerLayout) {
  WriteText("v23.txt", Numbered(23));
  View("v23.txt", {Key::Down});
  std::vector<std::string> rows = {Row({{28, std::string("    ") + " Fileviewer " + "    "}})};
  for (int line = 2; line <= 23; ++line) rows.push_back("line " + std::to_string(line));
  rows.push_back("");
  rows.push_back(Row({{1, "    \x18 Scroll \x19"}, {60, "    [ESC] = Exit "}}));
  std::string expected;
  for (const std::string& row : rows) expected += row + "\n";
  EXPECT_EQ(ScreenPicture(), expected);
}

TEST_F(FileViewerTest, AFileThatIsNotThere) {
  KeyScript script{Key::Enter, "none.txt", Key::Enter};
  FileViewer();
  EXPECT_TRUE(Shows(24, 12, "File not found    "));
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(sound.paused_ms, 300 + 1000);
  EXPECT_EQ(ActiveFileName, "none.txt");
}

}  // namespace
