// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/config_screen.h"

#include <cstring>
#include <filesystem>

#include "platform/real48.h"
#include "screen/colours.h"
#include "shell/config.h"
#include "shell/menus.h"
#include "support/program_test.h"

namespace {

class ConfigScreenTest : public ProgramTest {
 protected:
  ConfigScreenTest() { FreeDiskBytes = 100000; }
  // A value of the screen: panel (10,8), value column 38, first field on row 5.
  static std::string Value(int field, int length) { return Text(7 + 4 + field, 47, length); }
  std::vector<std::uint8_t> Written() { return ReadFileBytes(dir.path() + "Orbivex.cfg"); }
};

TEST_F(ConfigScreenTest, ShowsTheDefaultsAndNoChangesNothing) {
  KeyScript keys{Key::Esc, Key::Right, Key::Enter};
  ConfigureScreen();
  const char* shown[] = {"C     ", "  0.00", "Komet ", "Vds   ", " 50.00", " 10.00", "Objects", "  5.00"};
  for (int field = 1; field <= 8; ++field)
    EXPECT_EQ(Value(field, static_cast<int>(std::strlen(shown[field - 1]))), shown[field - 1]) << field;
  EXPECT_EQ(Text(9, 26, 27), " C O N F I G U R A T I O N ");
  EXPECT_EQ(Text(12, 14, 33), "Display mode (C=Colored/M=Mono): ");
  EXPECT_EQ(Text(19, 14, 33), "Distance of Appulses           : ");
  const std::string hints = std::string(" Select  =  \x18 \x19") + "  [ESC] =  Save / Exit      k = correction ";
  EXPECT_TRUE(Shows(10, 24, hints));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "Orbivex.cfg"));
}

TEST_F(ConfigScreenTest, ScreenOfTheDefaults) {
  {
    KeyScript keys;
    EXPECT_THROW(ConfigureScreen(), KeyScriptExhausted);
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
                "",
                Placed({{26, " C O N F I G U R A T I O N "}}),
                "",
                "",
                Placed({{14, "Display mode (C=Colored/M=Mono): "}, {47, "C"}}),
                Placed({{14, "UT-correction             +/-  : "}, {47, "  0.00"}}),
                Placed({{14, "File of orbital elements       : "}, {47, "Komet"}}),
                Placed({{14, "File of comet observations     : "}, {47, "Vds"}}),
                Placed({{14, "Observatories Latitude         : "}, {47, " 50.00"}}),
                Placed({{14, "Observatories Longitude        : "}, {47, " 10.00"}}),
                Placed({{14, "File of Deep-Sky objects       : "}, {47, "Objects"}}),
                Placed({{14, "Distance of Appulses           : "}, {47, "  5.00"}}),
                "",
                "",
                "",
                "",
                Placed({{10, " Select  =  \x18 \x19"}, {26, " [ESC] =  Save / Exit      k = correction "}}),
            }));
}

TEST_F(ConfigScreenTest, NumbersAreCheckedAgainstTheirRangesAndYesWritesTheRecord) {
  KeyScript keys{Key::Down, "k",        "1.5",     Key::Enter,  // UT correction
                 Key::Down, Key::Down,  Key::Down, "k",        "91",     Key::Enter, "-90.5", Key::Enter,  // refused
                 "90 ",     Key::Enter,                                               // trailing blank
                 "-33.9",   Key::Enter,                                               // latitude, south
                 Key::Down, "k",        "180.5",   Key::Enter, "-18.25", Key::Enter,  // longitude
                 Key::Esc,  Key::Enter};
  ConfigureScreen();
  EXPECT_EQ(sound.beeps, 4);
  EXPECT_EQ(Latitude, Real48Round(-33.9));
  EXPECT_EQ(SavedLatitude, Real48Round(-33.9));
  EXPECT_EQ(Longitude, -18.25);
  EXPECT_EQ(UtCorrection, 1.5);
  EXPECT_EQ(FreeDiskBytes, 100000 - 24);
  const std::vector<std::uint8_t> expected = {
      5,    'K', 'o',  'm',  'e',  't',  0,    0,    0,   3, 'V',  'd', 's', 0, 0, 0,    0,
      0,    7,   'O',  'b',  'j',  'e',  'c',  't',  's', 0, 0x81, 0,   0,   0, 0, 0x40,  // 1.5
      1,    'C', 0x86, 0x9A, 0x99, 0x99, 0x99, 0x87,                                      // -33.9
      0x85, 0,   0,    0,    0,    0x92,                                                  // -18.25
      0x83, 0,   0,    0,    0,    0x20,                                                  // 5
  };
  EXPECT_EQ(Written(), expected);
}

TEST_F(ConfigScreenTest, EmptyNumberRestoresTheLastSavedValueAndLimitsAreAccepted) {
  KeyScript keys{Key::Down,  Key::Down, Key::Down, Key::Down, "k",        "-90",    Key::Enter, "k",
                 Key::Enter, Key::Down, "k",       "-180",    Key::Enter, Key::Esc, Key::Right, Key::Enter};
  ConfigureScreen();
  EXPECT_EQ(sound.beeps, 0);
  EXPECT_EQ(Value(5, 6), " 50.00");
  EXPECT_EQ(Value(6, 7), "-180.00");
  EXPECT_EQ(Latitude, 50.0);  // No restores
  EXPECT_EQ(Longitude, 10.0);
}

TEST_F(ConfigScreenTest, FileNamesMustNameExistingFiles) {
  WriteFileBytes(dir.path() + "KOMET.DAT", {});
  WriteFileBytes(dir.path() + "comets.dat", {});
  KeyScript keys{Key::Down, Key::Down, "k",        "Missing", Key::Enter, Key::Enter,  // empty: back to Komet
                 "k",       "Comets",  Key::Enter, Key::Esc,  Key::Enter};
  ConfigureScreen();
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(ElementsFileName, "Comets");
  EXPECT_EQ(Written()[0], 6);
}

TEST_F(ConfigScreenTest, NoRestoresTheNamesTheScreenStartedWith) {
  WriteFileBytes(dir.path() + "Vds.dat", {});
  WriteFileBytes(dir.path() + "Other.dat", {});
  KeyScript keys{Key::Down, Key::Down, Key::Down, "k", "Other", Key::Enter, Key::Esc, Key::Left, Key::Enter};
  ConfigureScreen();
  EXPECT_EQ(ObservationsFileName, "Vds");
  EXPECT_EQ(Value(4, 8), "Other   ");
  EXPECT_EQ(ScreenCell(54, 15).Background(), kMagenta);  // blanks over the dots after the name
}

TEST_F(ConfigScreenTest, DisplayModeTakesCOrMAndReturnKeepsTheSavedMode) {
  KeyScript keys{"K", "k", "x", Key::Enter, Key::Esc, Key::Enter};
  ConfigureScreen();
  EXPECT_EQ(sound.beeps, 1);  // x; the capital K started no edit
  EXPECT_EQ(DisplayMode, "C");
  EXPECT_EQ(Written()[34], 'C');
}

TEST_F(ConfigScreenTest, MonochromeTakesEffectThroughYesAndRedrawsTheTitle) {
  KeyScript keys{"k", "m", Key::Esc, Key::Enter};
  ConfigureScreen();
  EXPECT_EQ(SavedDisplayMode, "M");
  EXPECT_EQ(Colours.ValueText, 4);
  // The Tools menu opens again, and draws the title frame first.
  KeyScript menu{Key::Left};
  RunPullDown(4);
  EXPECT_EQ(Text(2, 27, 28), "       O R B I V E X        ");
  EXPECT_TRUE(HasColours(27, 2, 4, 0));
  EXPECT_EQ(Written()[34], 'M');
}

TEST_F(ConfigScreenTest, AWriteThatFailsKeepsTheOldFile) {
  const auto old = EncodeConfigRecord({"Comets", "Vds", "Objects", 1.0, "M", 47.0, -8.0, 2.0});
  WriteFileBytes(dir.path() + "Orbivex.cfg", std::vector<std::uint8_t>(old.begin(), old.end()));
  FailingWrites failing(0);
  KeyScript keys{Key::Esc, Key::Enter, Key::Enter};
  ConfigureScreen();
  EXPECT_TRUE(keys.Finished());
  EXPECT_TRUE(Shows(16, 15, "File not written, it is kept as it was "));
  EXPECT_EQ(Written(), std::vector<std::uint8_t>(old.begin(), old.end()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(ConfigScreenTest, AFileThatCannotBeWrittenIsSaidBeforeTheScreen) {
  std::filesystem::create_directory(dir.path() + "Orbivex.cfg");
  KeyScript keys{Key::Enter};
  ConfigureScreen();
  EXPECT_TRUE(keys.Finished());
  EXPECT_TRUE(Shows(16, 15, "Error in filename Orbivex.cfg - read only"));
}

TEST_F(ConfigScreenTest, FullDiskWritesNothingButKeepsTheEditsForThisRun) {
  FreeDiskBytes = 24;
  KeyScript keys{Key::Down, "k", "2", Key::Enter, Key::Esc, Key::Enter, Key::Enter};
  ConfigureScreen();
  EXPECT_EQ(Text(16, 24, 16), "   Disk full !! ");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "Orbivex.cfg"));
  EXPECT_EQ(UtCorrection, 2.0);
}

}  // namespace
