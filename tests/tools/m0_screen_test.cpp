// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/m0_screen.h"

#include <vector>

#include "tool_screen_test.h"

namespace {

using M0ScreenTest = ToolScreenTest;

// Screen rows and columns of the panel's (column, row).
constexpr int X(int column) { return column + 9; }
constexpr int Y(int row) { return row + 7; }

TEST_F(M0ScreenTest, TheExamples) {
  struct Case {
    const char *m, *r, *delta, *m0;
  };
  for (const Case& c : {Case{"10", "1", "1", " 10.0"}, Case{"8", "2", "1", "  5.0"}, Case{"8", "1", "2", "  6.5"}}) {
    SCOPED_TRACE(c.m0);
    KeyScript keys{c.m, Key::Enter, c.r, Key::Enter, c.delta, Key::Enter, Key::Enter};
    CalculateM0();
    EXPECT_TRUE(keys.Finished());
    EXPECT_TRUE(Shows(X(27), Y(7), c.m0));
  }
  EXPECT_EQ(sound.beeps, 0);
}

TEST_F(M0ScreenTest, OutOfRangeOrNoNumberRingsAndIsAskedAgain) {
  KeyScript keys{"31", Key::Enter, "-10", Key::Enter, "8x", Key::Enter, "8", Key::Enter, "0",       Key::Enter,
                 "20", Key::Enter, "2",   Key::Enter, "-1", Key::Enter, "1", Key::Enter, Key::Enter};
  CalculateM0();
  EXPECT_TRUE(keys.Finished());
  EXPECT_EQ(sound.beeps, 6);
  EXPECT_TRUE(Shows(X(27), Y(7), "  5.0"));
}

TEST_F(M0ScreenTest, ScreenLayout) {
  KeyScript keys{"8", Key::Enter, "2", Key::Enter, "1", Key::Enter, Key::Enter};
  CalculateM0();
  EXPECT_EQ(ScreenPicture(), Picture({"",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      Row({{X(8), "Calculation of Brightnessparameter  M0 "}}),
                                      "",
                                      Row({{X(2), "Observed brightness    : "}, {X(27), "  8.0"}}),
                                      Row({{X(2), "Distance of Sun        : "}, {X(27), " 2.00"}}),
                                      Row({{X(2), "Distance of Earth      : "}, {X(27), " 1.00"}}),
                                      "",
                                      Row({{X(2), "New parameter   M0     : "}, {X(27), "  5.0"}}),
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      Row({{X(2), "Please press [RETURN]"}})}));
}

TEST_F(M0ScreenTest, EscInAnyFieldReturnsWithNothingComputed) {
  const std::vector<std::vector<KeyStep>> scripts = {
      {Key::Esc},
      {"8", Key::Enter, "2", Key::Esc},
      {"8", Key::Enter, "31", Key::Enter, "2", Key::Enter, Key::Esc},
  };
  for (const std::vector<KeyStep>& script : scripts) {
    KeyScript keys;
    for (const KeyStep& key : script) keys.Add({key});
    CalculateM0();
    EXPECT_TRUE(keys.Finished());
    EXPECT_TRUE(Shows(X(2), Y(7), "New parameter   M0     :       "));
    EXPECT_EQ(Text(Y(13)), std::string(80, ' '));  // no wait for RETURN
  }
}

}  // namespace
