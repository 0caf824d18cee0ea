// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/measure_screen.h"

#include <string>
#include <vector>

#include "tool_screen_test.h"

namespace {

using MeasureScreenTest = ToolScreenTest;

// Screen rows and columns of the panel's (column, row).
constexpr int X(int column) { return column + 9; }
constexpr int Y(int row) { return row + 7; }

struct Star {
  const char* hours;
  const char* minutes;
  const char* seconds;
  const char* degrees;
  const char* arcminutes;
  const char* arcseconds;
};

void Measure(const Star& a, const Star& b, const char* millimetres) {
  KeyScript keys;
  for (const Star& star : {a, b})
    for (const char* text : {star.hours, star.minutes, star.seconds, star.degrees, star.arcminutes, star.arcseconds})
      keys.Add({text, Key::Enter});
  keys.Add({millimetres, Key::Enter, Key::Enter});
  MeasureImages();
  EXPECT_TRUE(keys.Finished());
}

TEST_F(MeasureScreenTest, TheDeclinationTakesThreeCharactersAndTheSignOfMinusZero) {
  struct Case {
    const char* what;
    Star a, b;
    const char* distance_row;
  };
  const Case cases[] = {
      {"-0 deg 30 and -45 deg",
       {"5", "35", "17", "-0", "30", "0"},
       {"5", "35", "17", "-45", "0", "0"},
       "44    30        0.00"},
      {"-0 deg 30 and +0 deg 30",
       {"5", "35", "17", "-0", "30", "0"},
       {"5", "35", "17", "0", "30", "0"},
       " 1     0        0.00"},
      {"the south pole", {"0", "0", "0", "-90", "0", "0"}, {"0", "0", "0", "0", "0", "0"}, "90     0        0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Measure(c.a, c.b, "10");
    EXPECT_TRUE(Shows(X(1), Y(13), c.distance_row));
  }
}

TEST_F(MeasureScreenTest, WrongEntriesAreAskedAgainWithoutABell) {
  KeyScript keys;
  // Each field's wrong entries, then the one taken.
  const std::vector<std::vector<const char*>> fields = {
      {"24", "x", "5"},
      {"60", "35"},
      {"60", "17"},
      {"-91", "91", "-1"},
      {"0"},
      {"0"},  // star 1
      {"24", "5"},
      {"60", "30"},
      {"0"},
      {"1.5"},
      {"0"},
      {"0"},              // star 2
      {"0", "-2", "20"},  // millimetres
  };
  for (const auto& entries : fields)
    for (const char* text : entries) keys.Add({text, Key::Enter});
  keys.Add({Key::Enter});
  MeasureImages();
  EXPECT_TRUE(keys.Finished());
  EXPECT_EQ(sound.beeps, 0);
  // Star 1 at 5h 35m 17s, -1 deg; star 2 at 5h 30m, +1.5 deg: 2.8274 deg apart.
  EXPECT_TRUE(Shows(X(1), Y(13), " 2    49        38.70"));
  EXPECT_TRUE(Shows(X(1), Y(15), std::string(17, ' ') + " 0     8        28.94"));
}

TEST_F(MeasureScreenTest, ScreenLayout) {
  Measure({"5", "35", "17", "-0", "30", "0"}, {"5", "35", "17", "-45", "0", "0"}, "90");
  const std::string hours = "Hours   :         Minutes :          Seconds  :     ";
  const std::string degrees = "Degr.:           Minutes :          Seconds  :     ";
  EXPECT_EQ(ScreenPicture(), Picture({"",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      Row({{X(1), "Coordinates of star   1 : "}}),
                                      Row({{X(1), hours}, {X(10), "5."}, {X(28), "35"}, {X(48), "17"}}),
                                      Row({{X(1), "Declination of star  1 : "}}),
                                      Row({{X(1), degrees}, {X(7), "-0."}, {X(28), "30"}, {X(48), "0."}}),
                                      "",
                                      "",
                                      Row({{X(1), "Coordinates of star   2 : "}}),
                                      Row({{X(1), hours}, {X(10), "5."}, {X(28), "35"}, {X(48), "17"}}),
                                      Row({{X(1), "Declination of star  2 : "}}),
                                      Row({{X(1), degrees}, {X(7), "-45"}, {X(28), "0."}, {X(48), "0."}}),
                                      Row({{X(1), "Distanz in milimeters? : "}, {X(25), "90."}}),
                                      Row({{X(1), "Degree Minutes Seconds"}}),
                                      Row({{X(1), "44    30        0.00"}}),
                                      Row({{X(1), "1 milimeter = Degree Minutes  Seconds "}}),
                                      Row({{X(1), std::string(17, ' ') + " 0    29        40.00"}}),
                                      Row({{X(1), "Please press [RETURN]"}})}));
}

TEST_F(MeasureScreenTest, EscInAnyFieldReturnsWithNothingComputed) {
  // ESC after this many of the thirteen fields.
  for (int fields : {0, 3, 9, 12}) {
    SCOPED_TRACE(fields);
    const char* values[] = {"5", "35", "17", "-0", "30", "0", "5", "35", "17", "-45", "0", "0"};
    KeyScript keys;
    for (int i = 0; i < fields; ++i) keys.Add({values[i], Key::Enter});
    keys.Add({"1", Key::Esc});
    MeasureImages();
    EXPECT_TRUE(keys.Finished());
    EXPECT_EQ(Text(Y(12)), std::string(80, ' '));  // no result
    EXPECT_EQ(Text(Y(16)), std::string(80, ' '));  // and no wait for RETURN
  }
}

}  // namespace
