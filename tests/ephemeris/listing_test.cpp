#include "ephemeris/listing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ephemeris/position.h"
#include "ephemeris_test.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "screen/colours.h"

namespace {

// Three rows written by hand, with what the text file must show for them.
class ListingTest : public EphemerisTest {
 protected:
  ListingTest() {
    EphemerisReady = true;
    ephemeris_comet_title = "Hale-Bopp          C/1995 O1   ";
    PositionCount = 3;
    EphemerisRow& a = TableRow(1);
    a = Row(2024, 3, 5, 0, 0, {1, 2, 3}, {0, -30, -10}, 8.26, 1.23456, 0.98765, 45.4, 1, -12.34);
    a.apparent_motion = 999;  // provisional: from 0 h and 0 deg
    a.position_angle = 10;
    EphemerisRow& b = TableRow(2);
    b = Row(2024, 3, 6, 21, 30, {12, 34, 56}, {-25, 30, 5}, 12.34, 12.3456, 2.5, 100, 0, 5.3);
    b.apparent_motion = 60;
    b.position_angle = 5.5;
    EphemerisRow& c = TableRow(3);
    c = Row(2024, 3, 7, 5, 7, {23, 59, 59}, {5, 4, 3}, -1.24, 0.5, 1, 0, 0, 45.19);
    c.apparent_motion = 50;
    c.position_angle = 123.456;
  }

  static EphemerisRow Row(int year, int month, int day, double hours, double minutes, SexagesimalParts ra,
                          SexagesimalParts dec, double magnitude, double earth, double sun, double moon,
                          std::uint8_t moon_up, double altitude) {
    EphemerisRow row;
    row.row_year = static_cast<std::int16_t>(year);
    row.row_month = static_cast<std::int16_t>(month);
    row.row_day = static_cast<std::int16_t>(day);
    row.time_hours = hours;
    row.time_minutes = minutes;
    row.ra_hours = ra.whole;
    row.ra_minutes = ra.minutes;
    row.ra_seconds = ra.seconds;
    row.dec_degrees = dec.whole;
    row.dec_minutes = dec.minutes;
    row.dec_seconds = dec.seconds;
    row.magnitude = magnitude;
    row.earth_distance = earth;
    row.sun_distance = sun;
    row.moon_percent = moon;
    row.moon_up = moon_up;
    row.altitude = altitude;
    return row;
  }

  static std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }
  std::string FileText(const std::string& name) const {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + name);
    return std::string(bytes.begin(), bytes.end());
  }

  const std::string blank = std::string(80, ' ');
  const std::string title = "                   Ephemeride of comet :    Hale-Bopp          C/1995 O1   ";
  const std::string header = "Date         Time   R.A. (2000) Decli.   Earth  Sun    Mag  Moon  Alti. Veloc\"/h  Pos";
  const std::string expected_file = Lines({
      title,
      blank,
      "Observatory:  Latitude :   52.52   Longitude : -13.40",
      "Sun is 18 degrees above horizon",
      blank,
      header,
      blank,
      "2024. 3. 5   0: 0   1. 2. 3   -0.30.10   1.23   0.98   8.3   45*  -12.3    70.0   123.4",
      "2024. 3. 6  21:30  12.34.56  -25.30. 5   12.3   2.50  12.3  100     5.3    60.0     5.5",
      "2024. 3. 7   5: 7  23.59.59    5. 4. 3   0.50   1.00  -1.2    0    45.2    50.0   123.4",
  });
};

TEST(FirstRowMotionRule, FromRowsTwoAndThree) {
  struct Case {
    int count;
    double motion2, angle2, motion3, angle3;
    double motion1, angle1;
  };
  const Case cases[] = {
      {3, 60, 100, 50, 90, 70, 110},
      {3, 50, 90, 60, 100, 60, 100},
      // Fewer rows than the rule reads: whatever rows 2 and 3 still hold is
      // not taken.
      {2, 60, 100, 7, 7, 60, 100},
      {1, 60, 100, 7, 7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ResetEphemerisState();
    PositionCount = static_cast<std::int16_t>(c.count);
    TableRow(1).apparent_motion = 999;
    TableRow(1).position_angle = 999;
    TableRow(2).apparent_motion = c.motion2;
    TableRow(2).position_angle = c.angle2;
    TableRow(3).apparent_motion = c.motion3;
    TableRow(3).position_angle = c.angle3;
    for (int time = 0; time < 2; ++time) {
      ApplyFirstRowMotionRule();
      EXPECT_EQ(TableRow(1).apparent_motion, c.motion1);
      EXPECT_EQ(TableRow(1).position_angle, c.angle1);
    }
  }
}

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

TEST_F(ListingTest, TextFileByteForByte) {
  {
    KeyScript keys{"k", "small", Key::Enter, Key::Esc};
    SavePositionsText();
  }
  EXPECT_EQ(FileText("small.Txt"), expected_file);
  EXPECT_EQ(FreeDiskBytes, 100000 - 22000);
  // Saving again over it gives the same text: row 1 is taken from rows 2
  // and 3 each time, never from itself.
  KeyScript keys{"k", "small", Key::Enter, Key::Esc, "y"};
  SavePositionsText();
  EXPECT_EQ(FileText("small.Txt"), expected_file);
}

TEST_F(ListingTest, ExistingFile) {
  struct Case {
    const char* answer;
    std::string after;
  };
  const std::string old = "old line\r\n";
  const std::vector<Case> cases = {
      {"N", old + expected_file},
      {"n", old + expected_file},
      {"Y", expected_file},
      {"\x1b", old},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    WriteFileBytes(dir.path() + "SMALL.TXT", std::vector<std::uint8_t>(old.begin(), old.end()));
    {
      KeyScript keys{"k", "small", Key::Enter, Key::Esc};
      EXPECT_THROW(SavePositionsText(), KeyScriptExhausted);
    }
    EXPECT_TRUE(Shows(24, 16, " File already exists !! "));
    EXPECT_TRUE(Shows(20, 17, " Overwrite ? (y/n) [ESC] = Exit "));
    KeyScript keys{"k", "small", Key::Enter, Key::Esc, "x", c.answer};
    SavePositionsText();
    EXPECT_EQ(FileText("SMALL.TXT"), c.after);
  }
}

TEST_F(ListingTest, DialogScreen) {
  {
    KeyScript keys{"k", "ab c", Key::Enter};
    EXPECT_THROW(SavePositionsText(), KeyScriptExhausted);
  }
  EXPECT_TRUE(Shows(19, 9, "Please write name of file (without .\?\?\?) : "));
  EXPECT_TRUE(Shows(12, 11, "File name : abc     "));
  EXPECT_TRUE(Shows(12, 12, "Directory : " + dir.path()));
  EXPECT_TRUE(Shows(10, 21, " Select  =  \x18 \x19  [ESC] =  Save / Exit      k = correction "));
  EXPECT_TRUE(HasColours(24, 11, kYellow, kLightGray));
  EXPECT_TRUE(HasColours(24, 12, kYellow, kMagenta));
  // Blanks are taken out of the name.
  KeyScript keys{"k", "ab c", Key::Enter, Key::Esc};
  SavePositionsText();
  EXPECT_TRUE(FileNameExists(dir.path() + "abc.Txt"));
}

TEST_F(ListingTest, SaveDialogWithANameTyped) {
  {
    KeyScript keys{"k", "orbit", Key::Enter};
    EXPECT_THROW(SavePositionsText(), KeyScriptExhausted);
  }
  // The panel (10,8)-(70,24): its column c is the screen's c + 9, its row r
  // the screen's r + 7.
  EXPECT_EQ(ScreenPicture(),
            Picture({
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "",  // rows 1 to 8
                Placed({{19, "Please write name of file (without .\?\?\?) : "}}),
                "",
                Placed({{12, "File name : "}, {24, "orbit"}}),
                Placed({{12, "Directory : "}, {24, dir.path()}}),
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                Placed({{10, " Select  =  \x18 \x19"}, {26, " [ESC] =  Save / Exit      k = correction "}}),
            }));
}

TEST_F(ListingTest, DirectoryField) {
  std::filesystem::create_directory(dir.path() + "out");
  struct Case {
    std::string typed;
    std::string output_directory;  // afterwards
    std::string start_directory;
    bool found;
  };
  const std::vector<Case> cases = {
      {dir.path() + "out", dir.path() + "out/", dir.path() + "out", true},
      {dir.path() + "out/", dir.path() + "out/", dir.path() + "out/", true},
      {"out", "out/", "out", true},
      {dir.path() + "nowhere", dir.path(), dir.path(), false},
      {"", dir.path(), dir.path(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    StartDirectory = dir.path();
    FreeDiskBytes = 100000;
    sound.beeps = 0;
    {
      KeyScript keys{Key::Down, "k", std::string_view(c.typed), Key::Enter};
      if (!c.found) keys.Add({Key::Enter});
      EXPECT_THROW(SavePositionsText(), KeyScriptExhausted);
    }
    EXPECT_EQ(sound.beeps, c.found ? 0 : 1);
    EXPECT_EQ(CurrentDirectory() + "/", dir.path());
    EXPECT_TRUE(Shows(24, 14, PadRight("", 37)));  // the message is gone
    const std::string shown = c.typed.empty() ? CurrentDirectory() : c.found ? c.typed : dir.path();
    EXPECT_TRUE(Shows(24, 12, shown + " "));

    KeyScript keys{Key::Down, "k", std::string_view(c.typed), Key::Enter};
    if (!c.found) keys.Add({Key::Enter});
    keys.Add({Key::Up, "k", "eph", Key::Enter, Key::Esc});
    SavePositionsText();
    EXPECT_EQ(OutputDirectory, c.output_directory);
    EXPECT_EQ(StartDirectory, c.start_directory);
    EXPECT_EQ(CurrentDirectory() + "/", dir.path());
    EXPECT_TRUE(EraseFile(OutputDirectory + "eph.Txt"));
  }
}

TEST_F(ListingTest, WrongDirectoryIsSaidAndTheOldOneComesBack) {
  KeyScript keys{Key::Down, "k", "nowhere", Key::Enter};
  EXPECT_THROW(SavePositionsText(), KeyScriptExhausted);
  EXPECT_TRUE(Shows(24, 14, "Directory not found, wrong directory "));
  EXPECT_TRUE(Shows(24, 15, "Please press [RETURN]"));
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(CurrentDirectory() + "/", dir.path());
}

TEST_F(ListingTest, NamesThatCannotBeWritten) {
  {
    KeyScript keys{Key::Esc};
    SavePositionsText();  // no name: nothing happens
  }
  EXPECT_EQ(FreeDiskBytes, 100000);
  EXPECT_EQ(sound.beeps, 0);
  KeyScript keys{"k", "no/such", Key::Enter, Key::Esc};
  SavePositionsText();
  EXPECT_TRUE(Shows(24, 13, "Error in filename "));
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(sound.paused_ms, 300 + 1000);
  EXPECT_EQ(FreeDiskBytes, 100000);
}

// The program run by a user who may read a file but not write it; the
// superuser would write it all the same, so a test run as root drops its
// effective user for the while.
class AsPlainUser {
 public:
  AsPlainUser() : was_root_(::geteuid() == 0) {
    if (was_root_) {
      EXPECT_EQ(::seteuid(kNobody), 0);
    }
  }
  ~AsPlainUser() {
    if (was_root_) {
      EXPECT_EQ(::seteuid(0), 0);
    }
  }
  AsPlainUser(const AsPlainUser&) = delete;
  AsPlainUser& operator=(const AsPlainUser&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;
  bool was_root_;
};

TEST_F(ListingTest, AReadOnlyFileIsRefusedInTheDialog) {
  const std::string old = "old line\r\n";
  WriteFileBytes(dir.path() + "kept.Txt", std::vector<std::uint8_t>(old.begin(), old.end()));
  namespace fs = std::filesystem;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir.path() + "kept.Txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  {
    AsPlainUser user;
    KeyScript keys{"k", "kept", Key::Enter, Key::Esc};
    SavePositionsText();
    EXPECT_TRUE(keys.Finished());
  }
  // Refused before the overwrite question, on row 6 of the dialog.
  EXPECT_TRUE(Shows(24, 13, "Error in filename "));
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(FileText("kept.Txt"), old);
  EXPECT_EQ(FreeDiskBytes, 100000);
}

TEST_F(ListingTest, DiskFullWritesNothing) {
  const std::string old = "old line\r\n";
  WriteFileBytes(dir.path() + "kept.Txt", std::vector<std::uint8_t>(old.begin(), old.end()));
  FreeDiskBytes = 22000;
  {
    KeyScript keys{"k", "new", Key::Enter, Key::Esc, Key::Enter};
    SavePositionsText();
  }
  EXPECT_TRUE(Shows(24, 16, "   Disk full !! "));
  EXPECT_EQ(FileText("new.Txt"), "");
  EXPECT_EQ(FreeDiskBytes, 22000);
  KeyScript keys{"k", "kept", Key::Enter, Key::Esc, "n", Key::Enter};
  SavePositionsText();
  EXPECT_EQ(FileText("kept.Txt"), old);
  EXPECT_EQ(FreeDiskBytes, 22000);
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
