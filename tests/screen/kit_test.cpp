// SPDX-License-Identifier: GPL-3.0-or-later
#include <limits>

#include "platform/keyboard.h"
#include "screen/colours.h"
#include "screen/disk_space.h"
#include "screen/panel.h"
#include "screen/printer_check.h"
#include "screen/progress.h"
#include "screen/prompts.h"
#include "support/program_test.h"

namespace {

using KitTest = ProgramTest;

TEST_F(KitTest, AskTakeOverTogglesWithEitherArrowAndIgnoresEsc) {
  struct Case {
    std::initializer_list<KeyStep> keys;
    bool yes;
  };
  const Case cases[] = {
      {{Key::Enter}, true},
      {{Key::Right, Key::Right, Key::Enter}, true},
      {{Key::Left, Key::Enter}, false},
      {{Key::Esc, Key::Right, Key::Esc, Key::Enter}, false},
      {{"M", Key::Enter}, false},
  };
  for (const auto& c : cases) {
    KeyScript keys(c.keys);
    EXPECT_EQ(AskTakeOver(2, 15), c.yes);
    EXPECT_TRUE(keys.Finished());
  }
  EXPECT_EQ(Text(15, 2, 34), "Take over data ?    Yes        No ");
  EXPECT_TRUE(HasColours(32, 15, kLightCyan, kLightGray));  // " No " chosen last
  EXPECT_TRUE(HasColours(22, 15, kLightCyan, kMagenta));
}

TEST_F(KitTest, WaitForReturnIgnoresEveryOtherKey) {
  KeyScript keys{Key::Esc, Key::Down, "x", Key::Enter};
  WaitForReturn(5, 6);
  EXPECT_TRUE(keys.Finished());
  EXPECT_EQ(Text(6, 5, 21), "Please press [RETURN]");
}

TEST_F(KitTest, ProgressShowsPercentAndBlocks) {
  struct Case {
    int total, done;
    const char* percent;
    int blocks;
  };
  const Case cases[] = {{3, 1, " 33 %", 13}, {7, 7, "100 %", 38}, {5, 0, "  0 %", 1}};
  for (const auto& c : cases) {
    OpenPanel(24, 10, 63, 16, Colours.BoxBackground);
    ShowProgress(1, 4, 40, 6, c.total, c.done, Colours.ValueText);
    EXPECT_EQ(Text(12, 42, 5), c.percent);
    int blocks = 0;
    for (int column = 25; column <= 62; ++column) blocks += ScreenCell(column, 14).ch == 219;
    EXPECT_EQ(blocks, c.blocks) << c.done << "/" << c.total;
    EXPECT_EQ(ScreenCell(24, 13).ch, 218);
    EXPECT_EQ(ScreenCell(63, 15).ch, 217);
    EXPECT_EQ(ScreenCell(24, 14).ch, 179);
    EXPECT_TRUE(HasColours(25, 14, kLightBlue, kBlue));
  }
}

TEST_F(KitTest, ProgressBoxInItsPanel) {
  // The panel as the callers draw it, with a third of the work done.
  OpenPanel(24, 10, 63, 16, Colours.BoxBackground);
  TextColor(Colours.ValueText);
  WriteAt(12, 1, "    Move records   ");
  WriteAt(2, 5, std::string(38, kMediumShade));
  ShowProgress(1, 4, 40, 6, 3, 1, Colours.ValueText);
  const std::string rule(38, kHorizontalBar);
  const std::string bar = std::string(13, kFullBlock) + std::string(25, kMediumShade);
  EXPECT_EQ(ScreenPicture(), Picture({
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",  // rows 1 to 9
                                 Placed({{35, "    Move records   "}}),
                                 "",
                                 Placed({{42, " 33 %"}}),
                                 Placed({{24, kTopLeft + rule + kTopRight}}),
                                 Placed({{24, kVerticalBar + bar + kVerticalBar}}),
                                 Placed({{24, kBottomLeft + rule + kBottomRight}}),
                             }));
}

TEST_F(KitTest, DiskFullPanel) {
  {
    KeyScript keys;
    EXPECT_THROW(CheckDiskFull(12, 0), KeyScriptExhausted);
  }
  // The panel (15,12)-(60,15).
  EXPECT_EQ(ScreenPicture(), Picture({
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
                                 "",  // rows 1 to 12
                                 Placed({{24, "   Disk full !! "}}),
                                 "",
                                 Placed({{24, "Please press [RETURN]"}}),
                             }));
}

TEST_F(KitTest, DiskFullShowsItsPanelOnlyWhenNothingIsLeft) {
  EXPECT_FALSE(CheckDiskFull(12, 1));
  EXPECT_EQ(Text(13), std::string(80, ' '));
  KeyScript keys{Key::Enter};
  EXPECT_TRUE(CheckDiskFull(12, 0));
  EXPECT_EQ(Text(13, 24, 16), "   Disk full !! ");
  EXPECT_EQ(Text(15, 24, 21), "Please press [RETURN]");
  EXPECT_TRUE(HasColours(27, 13, kYellow, kBlue));
}

TEST_F(KitTest, PrinterStateIsReportedFromOneAttempt) {
  for (bool connected : {true, false}) {
    CapturingPrinter printer(connected);
    KeyScript keys{Key::Enter};
    ScreenDirty = false;
    ReportPrinterState();
    EXPECT_TRUE(ScreenDirty);
    EXPECT_EQ(Text(13, 14, 21), connected ? "printer ONLINE       " : "no printer connected ");
    EXPECT_EQ(Text(14, 14, 23), connected ? "output possible        " : "output is not possible ");
    EndPrintout();
    EXPECT_TRUE(printer.jobs.empty());  // asking prints nothing
  }
}

TEST_F(KitTest, BeepRingsAndPauses) {
  Beep();
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(sound.paused_ms, 300);
}

TEST_F(KitTest, ExtendedKeyStepKeepsTheScanCode) {
  KeyScript keys{Key::PgDn, "Q"};
  EXPECT_EQ(ReadCommandKey(), kPageDown);
  EXPECT_EQ(ReadCommandKey(), kPageDown);  // the capital letter acts like the key
  EXPECT_EQ(LastKey, kPageDown);
}

}  // namespace

namespace {

// A large disk reads as the Longint maximum; a deletion there must not carry
// the figure round to a full disk.
TEST_F(KitTest, FreeSpaceGivenBackStopsAtTheLargestFigure) {
  FreeDiskBytes = std::numeric_limits<std::int32_t>::max();
  ReleaseDiskSpace(kObservationDeletionEstimate);
  EXPECT_EQ(FreeDiskBytes, std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(ReserveDiskSpace(kObservationFileEstimate));
  EXPECT_EQ(FreeDiskBytes, std::numeric_limits<std::int32_t>::max() - 250);
}

}  // namespace
