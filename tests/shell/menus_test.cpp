// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menus.h"

#include <filesystem>

#include "screen/colours.h"
#include "screen/panel.h"
#include "shell/program.h"
#include "shell/state.h"
#include "shell/title_frame.h"
#include "support/program_test.h"

namespace {

class MenusTest : public ProgramTest {
 protected:
  FixedFreeSpace free_space{100000};
};

TEST_F(MenusTest, TitleFrameAndMenuBarInBothSchemes) {
  struct Case {
    const char* mode;
    int value, box, title_background, title, menu_bar, bar, bar_text, key_hint;
  };
  for (const Case& c : {Case{"C", kYellow, kBlue, kRed, kLightGray, kBlue, kLightGray, kBlack, kRed},
                        Case{"M", kRed, kBlack, kBlack, kRed, kRed, kBlack, kRed, kRed}}) {
    ApplyScheme(c.mode);
    DrawTitleFrame();
    EXPECT_EQ(Text(2, 27, 28), "       O R B I V E X        ");
    EXPECT_TRUE(HasColours(27, 2, c.value, c.box)) << c.mode;
    EXPECT_EQ(ScreenCell(1, 2).Background(), c.title_background) << c.mode;
    EXPECT_EQ(Text(4, 34, 12), "Version 3.10");
    EXPECT_TRUE(HasColours(34, 4, c.title, c.box)) << c.mode;
    EXPECT_EQ(Text(6), " Database      Observations          Ephemerides         Tools          E X I T ");
    EXPECT_TRUE(HasColours(2, 6, c.menu_bar, c.bar)) << c.mode;
    EXPECT_EQ(Text(25), std::string(9, ' ') + "\x1B Select \x1A" + std::string(20, ' ') + "\x18 Options \x19" +
                            std::string(14, ' ') + " [RETURN] " + std::string(6, ' '));
    EXPECT_TRUE(HasColours(10, 25, c.bar_text, c.bar)) << c.mode;
    EXPECT_TRUE(HasColours(66, 25, c.key_hint, c.bar)) << c.mode;
  }
}

TEST_F(MenusTest, TitleFrameWithTheToolsMenuOpen) {
  StartUp();
  {
    KeyScript keys{Key::Left, Key::Left};  // from Database over EXIT to Tools
    EXPECT_THROW(MenuBarLoop(), KeyScriptExhausted);
  }
  EXPECT_EQ(ScreenPicture(), Picture({
                                 "",
                                 Placed({{27, "       O R B I V E X        "}}),
                                 "",
                                 Placed({{34, "Version 3.10"}}),
                                 "",
                                 " Database      Observations          Ephemerides         Tools          E X I T",
                                 "",
                                 Placed({{52, " Convert Obs. (ICQ) "}}),
                                 Placed({{52, " Convert to Dance "}}),
                                 Placed({{52, " Convert to GUIDE "}}),
                                 Placed({{52, " Convert to ECU "}}),
                                 Placed({{52, " Convert to Skymap "}}),
                                 Placed({{52, " Measure Images "}}),
                                 Placed({{52, " Calculate M0 "}}),
                                 Placed({{52, " Configure "}}),
                                 Placed({{52, " Fileviewer "}}),
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 Placed({{10, "\x1B Select \x1A"}, {40, "\x18 Options \x19"}, {65, " [RETURN] "}}),
                             }));
}

TEST_F(MenusTest, PullDownShowsItsItemsAndMovesWithWrap) {
  KeyScript keys{Key::Up, Key::Right};
  RunPullDown(1);
  for (int i = 0; const char* item : {" Input Elements ", " Verify Input ", " Short Information ", " Correct Data ",
                                      " Move Datarecords ", " Delete Datarecords ", " Seek Comets ", " Copy Elements "})
    EXPECT_EQ(Text(7 + ++i).substr(0, std::string(item).size()), item);
  EXPECT_EQ(Text(7, 1, 20), std::string(20, ' '));     // the panel's first row stays empty
  EXPECT_TRUE(HasColours(1, 15, kBlack, kLightGray));  // the last item
  EXPECT_TRUE(HasColours(1, 8, kWhite, kMagenta));
  EXPECT_EQ(ScreenCell(21, 8).Background(), kCyan);
  EXPECT_EQ(MenuIndex, 2);
  EXPECT_EQ(RememberedHighlight[1], 8);
  EXPECT_EQ(ActiveFileName, "Komet");
}

TEST_F(MenusTest, NeighbourMenusWrapBetweenDatabaseAndExit) {
  struct Case {
    int from;
    KeyStep key;
    int to;
  };
  const Case cases[] = {{1, Key::Left, 5},  {5, Key::Right, 1}, {5, Key::Left, 4},
                        {2, Key::Right, 3}, {3, "K", 2},        {4, "M", 5}};
  for (const auto& c : cases) {
    KeyScript keys{c.key};
    MenuIndex = static_cast<std::int16_t>(c.from);
    RunPullDown(c.from);
    EXPECT_EQ(MenuIndex, c.to) << c.from;
  }
}

TEST_F(MenusTest, CapitalLettersActAsCursorKeysAndEscDoesNothing) {
  KeyScript keys{Key::Esc, "PPH", Key::Down, "M"};
  RunPullDown(2);
  EXPECT_EQ(RememberedHighlight[2], 3);
  EXPECT_EQ(ActiveFileName, "Vds");
  KeyScript again{"K"};
  RunPullDown(2);
  EXPECT_TRUE(HasColours(15, 10, kBlack, kLightGray));  // remembered: item 3
}

TEST_F(MenusTest, ExitMenuKeepsItsOnlyItemAndRemembersNothing) {
  KeyScript keys{Key::Up, Key::Down, Key::Enter};
  RunPullDown(5);
  EXPECT_EQ(MenuIndex, 6);
  EXPECT_EQ(MenuChoice, 6);
  EXPECT_EQ(RememberedHighlight[5], 1);
}

TEST_F(MenusTest, DirtyScreenGetsItsTitleFrameBackBeforeThePullDown) {
  OpenPanel(1, 1, 80, 25, 0);
  ScreenDirty = true;
  KeyScript keys{Key::Right};
  RunPullDown(4);
  EXPECT_FALSE(ScreenDirty);
  EXPECT_EQ(Text(4, 34, 12), "Version 3.10");
  EXPECT_EQ(Text(6, 1, 9), " Database");
}

TEST_F(MenusTest, StartUpThroughExitErasesTheScratchFile) {
  WriteFileBytes(dir.path() + "TEMP.DAT", {1, 2});
  StartUp();
  EXPECT_EQ(DataDirectory, dir.path());
  EXPECT_EQ(FreeDiskBytes, 100000);
  KeyScript keys{Key::Down, Key::Left, Key::Enter};
  MenuBarLoop();
  EndProgram();
  EXPECT_TRUE(keys.Finished());
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "TEMP.DAT"));
  EXPECT_EQ(Text(1), std::string(80, ' '));
  EXPECT_TRUE(HasColours(1, 1, 7, 0));
  EXPECT_TRUE(CursorVisible());
  EXPECT_EQ(RememberedHighlight[1], 2);
}

TEST_F(MenusTest, StartUpReportsAFullDiskReadablyThenGoesOn) {
  free_space.bytes = 0;
  Colours = ColorScheme{};  // as the program begins, before the configuration is read
  {
    KeyScript none;  // the panel waits for RETURN, and the test looks at it there
    EXPECT_THROW(StartUp(), KeyScriptExhausted);
  }
  EXPECT_EQ(Text(13, 24, 16), "   Disk full !! ");
  EXPECT_TRUE(HasColours(27, 13, 14, 1));
  KeyScript keys{Key::Enter};
  StartUp();
  EXPECT_TRUE(keys.Finished());
  EXPECT_EQ(Text(2, 27, 28), "       O R B I V E X        ");
}

}  // namespace
