// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/icq_conversion.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "observations/observations_test.h"
#include "screen/colours.h"
#include "tools/icq.h"

namespace {

class IcqConversionTest : public ObservationsTest {
 protected:
  IcqConversionTest() {
    ActiveFileName = "Komet";  // the Tools menu leaves another file active
    observations = {NamedObservation("Hale-Bopp", "C/1995 O1", "first"), NamedObservation("Halley", "1P"),
                    NamedObservation("Encke", "2P")};
    observations[0].brightness = "-0.8  ";
    observations[2].obs_year = 2003;
    WriteRecords(observations);
  }
  // The name, then the first and the last record of three (the picker starts
  // on the last).
  static void Convert(KeyScript& keys, std::string_view name, int first, int last,
                      std::initializer_list<KeyStep> answer = {}) {
    keys.Add({KeyStep(name), Key::Enter});
    keys.Add(answer);
    for (int up = first; up < 2; ++up) keys.Add({Key::Up});
    keys.Add({Key::Enter});
    for (int up = last; up < 2; ++up) keys.Add({Key::Up});
    keys.Add({Key::Enter, Key::Esc, Key::Enter});  // only RETURN leaves the last screen
  }
  std::string Lines(int first, int last) const {
    std::string text = std::string(kIcqTemplateLine) + "\r\n";
    for (int n = first; n <= last; ++n) text += IcqLine(observations[static_cast<std::size_t>(n)]) + "\r\n";
    return text;
  }
  std::string Stored(const std::string& file) const {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(PathOf(file));
    return {bytes.begin(), bytes.end()};
  }
  std::vector<ObservationRecord> observations;
};

TEST_F(IcqConversionTest, TheNameScreen) {
  KeyScript keys;
  EXPECT_THROW(ConvertObservationsToIcq(), KeyScriptExhausted);
  EXPECT_EQ(ScreenPicture(), Picture({
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 Placed({{10, " Please enter name of converted file (without .?\?\?)"}}),
                                 "",
                                 Placed({{24, "........"}}),
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 Placed({{24, "[RETURN] = Exit"}}),
                             }));
  EXPECT_TRUE(HasColours(10, 9, kYellow, kMagenta));
  EXPECT_TRUE(HasColours(24, 11, kYellow, kLightBlue));
  EXPECT_TRUE(ScreenDirty);
}

TEST_F(IcqConversionTest, TheRangeIsWrittenUnderOneTemplateLinePerRun) {
  {
    KeyScript keys{"comets", Key::Enter, Key::Up, Key::Up, Key::Enter, Key::Enter, Key::Esc};
    EXPECT_THROW(ConvertObservationsToIcq(), KeyScriptExhausted);  // at the last message
    EXPECT_TRUE(Shows(20, 24, "Convertation finished  [RETURN] = Exit "));
    EXPECT_TRUE(HasColours(20, 24, kLightRed, kMagenta));
  }
  std::filesystem::remove(PathOf("comets.Icq"));
  FreeDiskBytes = 100000;
  {
    KeyScript keys;
    Convert(keys, "comets", 0, 2);
    ConvertObservationsToIcq();
    EXPECT_TRUE(keys.Finished());
    EXPECT_EQ(Stored("comets.Icq"), Lines(0, 2));
    EXPECT_EQ(ActiveFileName, "Vds");
    EXPECT_EQ(FreeDiskBytes, 100000 - 2 * 80);
  }
  {
    KeyScript keys;  // appended: a second template line
    Convert(keys, "comets", 1, 1, {"n"});
    ConvertObservationsToIcq();
    EXPECT_EQ(Stored("comets.Icq"), Lines(0, 2) + Lines(1, 1));
  }
  KeyScript keys;  // overwritten
  Convert(keys, "COMETS", 2, 2, {"y"});
  ConvertObservationsToIcq();
  EXPECT_EQ(Stored("comets.Icq"), Lines(2, 2));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Vds.dat", "comets.Icq"}));
}

TEST_F(IcqConversionTest, TheTwoPicksSayWhatTheyAskForAndTheLastCannotComeFirst) {
  {
    KeyScript keys{"range", Key::Enter};
    EXPECT_THROW(ConvertObservationsToIcq(), KeyScriptExhausted);
    EXPECT_TRUE(Shows(20, 24, "1. Observation to convert   "));
    EXPECT_TRUE(ScreenCell(20, 24).Blinking());
  }
  {
    KeyScript keys{"range", Key::Enter, Key::Up, Key::Enter};
    EXPECT_THROW(ConvertObservationsToIcq(), KeyScriptExhausted);
    EXPECT_TRUE(Shows(20, 24, "Last Observation to convert "));
  }
  KeyScript keys{"range", Key::Enter, Key::Up, Key::Enter, Key::Up, Key::Up, Key::Enter, Key::Enter, Key::Enter};
  ConvertObservationsToIcq();
  EXPECT_TRUE(keys.Finished());
  EXPECT_EQ(Stored("range.Icq"), Lines(1, 2));
}

TEST_F(IcqConversionTest, NumberedCometsStandByTheirNumberFlushRight) {
  KeyScript keys;
  Convert(keys, "numbered", 1, 2);
  ConvertObservationsToIcq();
  const auto line = [](std::string_view start) { return std::string(start) + std::string(80 - start.size(), ' '); };
  EXPECT_EQ(Stored("numbered.Icq"), std::string(kIcqTemplateLine) + "\r\n" + line("  1        1996 03 01.06") + "\r\n" +
                                        line("  2        2003 03 01.06") + "\r\n");
}

// The file is written only when the range has been chosen.
TEST_F(IcqConversionTest, LeavingBeforeTheRangeLeavesEveryFileAsItWas) {
  WriteFileBytes(PathOf("Old.Icq"), {'o', 'l', 'd'});
  for (const char* answer : {"y", "n"}) {
    for (const bool at_last : {false, true}) {
      KeyScript keys{"old", Key::Enter, answer};
      if (at_last) keys.Add({Key::Enter});
      keys.Add({Key::Esc});
      ConvertObservationsToIcq();
      EXPECT_TRUE(keys.Finished());
      EXPECT_EQ(Stored("Old.Icq"), "old");
    }
  }
  KeyScript keys{"new", Key::Enter, Key::Esc};
  ConvertObservationsToIcq();
  EXPECT_FALSE(std::filesystem::exists(PathOf("new.Icq")));
  KeyScript at_question{"old", Key::Enter, Key::Esc};
  ConvertObservationsToIcq();
  EXPECT_TRUE(at_question.Finished());
  KeyScript no_name{Key::Enter};
  ConvertObservationsToIcq();
  EXPECT_TRUE(no_name.Finished());
}

TEST_F(IcqConversionTest, AMissingObservationFileWritesNothing) {
  std::filesystem::remove(PathOf("Vds.dat"));
  KeyScript keys{"none", Key::Enter, Key::Enter};
  ConvertObservationsToIcq();
  EXPECT_TRUE(keys.Finished());
  EXPECT_TRUE(Shows(1, 1, "File VDS.Dat not found"));
  EXPECT_FALSE(std::filesystem::exists(PathOf("none.Icq")));
}

TEST_F(IcqConversionTest, AnUnusableNameIsAskedAgainAndTheEstimateIsTakenTwice) {
  {
    KeyScript keys{"no/where", Key::Enter, Key::Enter};
    ConvertObservationsToIcq();
    EXPECT_TRUE(Shows(24, 13, "Error in filename "));
    EXPECT_EQ(sound.paused_ms, 300 + 500);
    EXPECT_TRUE(keys.Finished());
  }
  for (const std::int32_t free : {80, 160}) {
    FreeDiskBytes = free;
    KeyScript keys;
    if (free == 160) keys.Add({"full", Key::Enter});
    keys.Add({Key::Enter});
    ConvertObservationsToIcq();
    EXPECT_TRUE(keys.Finished()) << free;
    EXPECT_TRUE(Shows(24, 16, "   Disk full !! ")) << free;
    EXPECT_EQ(FreeDiskBytes, free - (free == 80 ? 80 : 160)) << free;
    EXPECT_FALSE(std::filesystem::exists(PathOf("full.Icq"))) << free;
  }
}

}  // namespace
