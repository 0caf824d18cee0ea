// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/listing.h"

#include "listing_test.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "screen/colours.h"

namespace {

TEST_F(ListingTest, ListingScreen) {
  {
    KeyScript keys;
    EXPECT_THROW(ShowPositions(), KeyScriptExhausted);
  }
  EXPECT_EQ(Text(1), PadRight("Comet :    Hale-Bopp          C/1995 O1   ", 69) + "2000.0     ");
  EXPECT_EQ(Text(2), PadRight("Date        Time   R.A. (2000.0) Decli.   Earth     Sun    Mag   Moon  Altitude", 80));
  EXPECT_EQ(Text(25), PadRight("           [ESC] = Exit                      Next    = PgDn/PgUp ", 80));
  EXPECT_EQ(Text(3), "2024. 3. 5   0: 0   1. 2. 3     0.-30.-10  1.23     0.99   8.3     45*    -12.3 ");
  EXPECT_EQ(Text(4), "2024. 3. 6  21:30  12.34.56    -25.30. 5   12.35    2.50   12.3   100     5.3   ");
  EXPECT_EQ(Text(5), "2024. 3. 7   5: 7  23.59.59     5. 4. 3    0.50     1.00   -1.2     0     45.2  ");
  EXPECT_TRUE(HasColours(1, 3, kYellow, kMagenta));
  EXPECT_TRUE(HasColours(1, 1, kYellow, kBlue));
}

TEST_F(ListingTest, ListingPage) {
  {
    KeyScript keys;
    EXPECT_THROW(ShowPositions(), KeyScriptExhausted);
  }
  EXPECT_EQ(ScreenPicture(), Picture({
                                 Placed({{1, "Comet :    Hale-Bopp          C/1995 O1   "}, {70, "2000.0"}}),
                                 "Date        Time   R.A. (2000.0) Decli.   Earth     Sun    Mag   Moon  Altitude",
                                 Placed({{1, "2024. 3. 5"},
                                         {13, " 0: 0"},
                                         {20, " 1. 2. 3"},
                                         {32, " 0.-30.-10"},
                                         {44, "1.23"},
                                         {53, "0.99"},
                                         {60, "8.3"},
                                         {67, " 45*"},
                                         {75, "-12.3"}}),
                                 Placed({{1, "2024. 3. 6"},
                                         {13, "21:30"},
                                         {20, "12.34.56"},
                                         {32, "-25.30. 5"},
                                         {44, "12.35"},
                                         {53, "2.50"},
                                         {60, "12.3"},
                                         {67, "100"},
                                         {75, "5.3"}}),
                                 Placed({{1, "2024. 3. 7"},
                                         {13, " 5: 7"},
                                         {20, "23.59.59"},
                                         {32, " 5. 4. 3"},
                                         {44, "0.50"},
                                         {53, "1.00"},
                                         {60, "-1.2"},
                                         {67, "  0"},
                                         {75, "45.2"}}),
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",  // rows 6 to 15
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",  // rows 16 to 24
                                 "           [ESC] = Exit                      Next    = PgDn/PgUp ",
                             }));
}

TEST_F(ListingTest, PagesOfTwentyOneRows) {
  struct Case {
    int count;
    std::vector<KeyStep> keys;
    int first, last;  // rows on the page
    bool end_note;
  };
  std::vector<KeyStep> sixteen_pages;
  for (int i = 0; i < 16; ++i) sixteen_pages.push_back(Key::PgDn);
  std::vector<KeyStep> to_the_end = sixteen_pages;
  to_the_end.push_back(Key::PgDn);
  const std::vector<Case> cases = {
      {5, {}, 1, 5, false},
      {5, {Key::PgDn}, 1, 5, true},
      {10, {}, 1, 10, false},
      {10, {Key::PgDn}, 1, 10, true},
      {10, {Key::PgDn, Key::PgUp}, 1, 10, false},
      {25, {}, 1, 21, false},
      {25, {Key::PgDn}, 5, 25, true},
      {25, {Key::PgDn, Key::PgUp}, 1, 21, false},
      {365, {}, 1, 21, false},
      {365, {Key::PgDn}, 22, 42, false},
      {365, {Key::PgDn, Key::PgDn, Key::PgUp}, 22, 42, false},
      {365, {Key::PgDn, Key::PgUp}, 1, 21, false},
      {365, sixteen_pages, 337, 357, false},
      {365, to_the_end, 345, 365, true},
      {365, {Key::PgUp, "x", Key::Down}, 1, 21, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " rows, " << c.keys.size() << " keys");
    PositionCount = static_cast<std::int16_t>(c.count);
    for (int index = 1; index <= kEphemerisTableRows; ++index)
      TableRow(index).row_year = static_cast<std::int16_t>(1000 + index);
    {
      KeyScript keys;
      for (const KeyStep& step : c.keys) keys.Add({step});
      EXPECT_THROW(ShowPositions(), KeyScriptExhausted);
    }
    const int shown = c.last - c.first + 1;
    for (int line = 1; line <= shown; ++line)
      EXPECT_EQ(Text(2 + line, 1, 4), std::to_string(1000 + c.first + line - 1));
    const std::string below = c.end_note ? PadRight("No additional positions calculated ", 80) : std::string(80, ' ');
    EXPECT_EQ(Text(3 + shown), below);
    EXPECT_EQ(ScreenCell(1, 3 + shown).Blinking(), c.end_note);
    if (c.end_note) {
      EXPECT_EQ(ScreenCell(1, 3 + shown).Foreground(), kLightRed);
    }
  }
}

TEST_F(ListingTest, NoEphemerisPanelUntilOneIsCalculated) {
  EphemerisReady = false;
  KeyScript keys{Key::Enter};
  EXPECT_FALSE(RequireEphemeris());
  EXPECT_EQ(Text(15, 24, 29), "No ephemeride calculated  !  ");
  EphemerisReady = true;
  EXPECT_TRUE(RequireEphemeris());
}

TEST_F(ListingTest, NothingToListBeforeARun) {
  EphemerisReady = false;
  CapturingPrinter printer;
  for (void (*function)() : {ShowPositions, SavePositionsText, PrintPositions}) {
    KeyScript keys{Key::Esc, Key::Enter};
    function();
    EXPECT_TRUE(Shows(24, 15, "No ephemeride calculated  !  "));
    EXPECT_TRUE(keys.Finished());
  }
  EXPECT_TRUE(printer.jobs.empty());
  EXPECT_TRUE(FindFiles(dir.path(), "*.*").empty());
}

TEST_F(ListingTest, Printout) {
  CapturingPrinter printer;
  {
    KeyScript keys{Key::Enter, "x", Key::Enter};
    PrintPositions();
  }
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0], Lines({
                                 title,
                                 blank,
                                 blank,
                                 header.substr(0, 80),
                                 blank,
                                 "2024. 3. 5    1. 2. 3     0.-30.-10      1.23     0.98      8.3    70.00    123.4",
                                 "2024. 3. 6   12.34.56     -25.30. 5      12.3     2.50     12.3    60.00    5.500",
                                 "2024. 3. 7   23.59.59     5. 4. 3      0.50     1.00     -1.2    50.00    123.4",
                             }));
  EXPECT_TRUE(CursorVisible());
}

TEST_F(ListingTest, NoPrintoutWithoutAPrinterOrOnEsc) {
  {
    CapturingPrinter absent(false);
    KeyScript keys{Key::Enter};
    PrintPositions();
    EXPECT_TRUE(absent.jobs.empty());
    EXPECT_TRUE(Shows(14, 13, "no printer connected "));
  }
  CapturingPrinter printer;
  KeyScript keys{Key::Enter, Key::Esc};
  PrintPositions();
  EXPECT_TRUE(Shows(24, 16, "  P R I N T E R  ready ?? "));
  EndPrintout();  // the printer tests leave nothing to print
  EXPECT_TRUE(printer.jobs.empty());
}

}  // namespace
