// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "platform/test_doubles.h"

namespace {

class TextScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTextScreen(); }
};

TEST_F(TextScreenTest, WindowPositionsAreRelativeAndTextWrapsAtItsRightEdge) {
  Window(11, 5, 15, 6);
  TextBackground(1);
  ClrScr();
  GotoXY(4, 1);
  Write("abcd");
  EXPECT_EQ(ScreenRowText(5).substr(10, 5), "   ab");
  EXPECT_EQ(ScreenRowText(6).substr(10, 5), "cd   ");
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 2);
  EXPECT_EQ(ScreenCell(16, 5).ch, ' ');
  EXPECT_EQ(ScreenCell(16, 5).Background(), 0);  // outside the window
  EXPECT_EQ(ScreenCell(11, 6).Background(), 1);
}

TEST_F(TextScreenTest, WritingBelowTheLastRowScrollsOnlyTheWindow) {
  WriteLn("outside");
  Window(1, 3, 80, 4);
  WriteLn("one");
  WriteLn("two");
  Write("three");
  EXPECT_EQ(ScreenRowText(1).substr(0, 7), "outside");
  EXPECT_EQ(ScreenRowText(3).substr(0, 5), "two  ");
  EXPECT_EQ(ScreenRowText(4).substr(0, 5), "three");
}

TEST_F(TextScreenTest, ColourRulesBlinkAboveFifteenAndTakeTheBackgroundModEight) {
  TextColor(128 + 14);
  EXPECT_EQ(TextAttr() & 0x0F, 14);
  EXPECT_TRUE(TextAttr() & 0x80);
  TextBackground(9);
  EXPECT_EQ((TextAttr() >> 4) & 7, 1);
  EXPECT_TRUE(TextAttr() & 0x80);  // background leaves the blink alone
  TextColor(20);
  EXPECT_EQ(TextAttr() & 0x0F, 4);
  TextColor(7);
  EXPECT_FALSE(TextAttr() & 0x80);
  EXPECT_EQ((TextAttr() >> 4) & 7, 1);
}

TEST_F(TextScreenTest, ClearToEndOfLineUsesTheCurrentBackgroundAndKeepsTheCursor) {
  Write("0123456789");
  GotoXY(4, 1);
  TextBackground(3);
  ClrEol();
  EXPECT_EQ(ScreenRowText(1).substr(0, 5), "012  ");
  EXPECT_EQ(ScreenCell(80, 1).Background(), 3);
  EXPECT_EQ(ScreenCell(3, 1).Background(), 0);
  EXPECT_EQ(WhereX(), 4);
}

TEST_F(TextScreenTest, ImpossibleWindowsAndPlacesAreIgnored) {
  Window(5, 5, 10, 10);
  Window(0, 1, 81, 25);
  GotoXY(7, 1);  // outside the 6-column window
  Write("x");
  EXPECT_EQ(ScreenCell(5, 5).ch, 'x');
}

TEST_F(TextScreenTest, BellCharacterRingsInsteadOfPrinting) {
  SoundRecorder sound;
  Write("a\ab");
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(ScreenRowText(1).substr(0, 3), "ab ");
}

}  // namespace
