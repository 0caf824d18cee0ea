// SPDX-License-Identifier: GPL-3.0-or-later
// What orbivex-ephemeris and orbivex-tonight share: their answer to a wrong
// command line or a missing file, and that neither writes a file; and what
// every command shares, that it shows what was typed only as safe text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/ephemeris_command.h"
#include "commands/import_command.h"
#include "commands/lightcurve_command.h"
#include "commands/tonight_command.h"
#include "planning_test.h"
#include "platform/dos.h"

namespace {

// GoogleTest builds a new fixture for each test, so a test may erase or rename these files without
// touching the next. The base class is constructed first, which is why its dir and reference can
// be used in the constructor.
class PlanningCommands : public PlanningTest {
 protected:
  PlanningCommands() {
    WriteElementsFile(dir.path() + "Komet.dat", {reference.front().comet});
    WriteConfiguration(dir.path() + "Orbivex.cfg", "Komet", reference.front().site);
  }
};

// One command line and the answer it must get. Status 2 stands for a command line that is refused,
// 1 for a well-formed one whose file or comet cannot be found or read.
struct Case {
  Command command;
  std::vector<std::string> arguments;
  int status;
  std::string message;  // part of what stands on standard error
};

TEST_F(PlanningCommands, RefusalsAndFailuresWriteNothing) {
  const Command ephemeris = RunEphemerisCommand;
  const Command tonight = RunTonightCommand;
  // Many values stand just outside a range: 0 and 366 for a count of 1 to 365, 24:00 and 21:60 for
  // a time. 2025 has no 29 February, and 1582-10-10 lies in the ten days skipped by the Gregorian
  // reform. Most ephemeris rows name A3 so that a missing comet is not what gets refused.
  const Case cases[] = {
      // The request screen's ranges, and dates the calendar does not have.
      {ephemeris, {"--step", "0.5", "A3"}, 2, "--step: 0.5 is out of range (1 to 999)"},
      {ephemeris, {"--step", "1000", "A3"}, 2, "--step: 1000 is out of range"},
      {ephemeris, {"--count", "0", "A3"}, 2, "--count: 0 is out of range (1 to 365)"},
      {ephemeris, {"--count", "366", "A3"}, 2, "--count: 366 is out of range"},
      {ephemeris, {"--count", "1.5", "A3"}, 2, "--count: \"1.5\" is not a whole number"},
      {ephemeris, {"--time", "24:00", "A3"}, 2, "--time hours: 24 is out of range (0 to 23)"},
      {ephemeris, {"--time", "21:60", "A3"}, 2, "--time minutes: 60 is out of range (0 to 59)"},
      {ephemeris, {"--time", "T", "A3"}, 2, "--time: \"T\" is none of U, E, M and HH:MM"},
      {ephemeris, {"--from", "2025-02-29", "A3"}, 2, "--from: \"2025-02-29\" is not a date"},
      {ephemeris, {"--from", "1582-10-10", "A3"}, 2, "--from: \"1582-10-10\" is not a date"},
      {ephemeris, {"--from", "2025-13-01", "A3"}, 2, "--from: \"2025-13-01\" is not a date"},
      {ephemeris, {"--from", "25-01-01", "A3"}, 2, "--from: \"25-01-01\" is not a date"},
      {tonight, {"--date", "2025-1-1"}, 2, "--date: \"2025-1-1\" is not a date"},
      {tonight, {"--date=+025-01-01"}, 2, "--date: \"+025-01-01\" is not a date"},
      {tonight, {"--lat", "-90.1"}, 2, "--lat: -90.1 is out of range (-90 to 90)"},
      {tonight,
       {"--twilight", "dusk"},
       2,
       "--twilight: \"dusk\" is none of astronomical, nautical, civil and a depth in degrees"},
      {ephemeris, {"--twilight", "-1", "A3"}, 2, "--twilight: -1 is out of range (0 to 90)"},
      {ephemeris, {"--lat", "90.5", "A3"}, 2, "--lat: 90.5 is out of range"},
      {tonight, {"--lon", "180.1"}, 2, "--lon: 180.1 is out of range (-180 to 180)"},
      {tonight, {"--ut-correction", "-12.5"}, 2, "--ut-correction: -12.5 is out of range (-12 to 12)"},
      {tonight, {"--ut-correction", "1h"}, 2, "--ut-correction: \"1h\" is not a number"},
      {tonight, {"--min-altitude", "91"}, 2, "--min-altitude: 91 is out of range (-90 to 90)"},
      {tonight, {"--limit", "x"}, 2, "--limit: \"x\" is not a number"},
      {tonight, {"--file", "Komet.dat.x"}, 2, "--file: \"Komet.dat.x\" is no elements file name"},
      {tonight, {"--file", "Komet.dat"}, 2, "--file: \"Komet.dat\" is no elements file name"},
      {tonight, {"--file", "Ko\x1Bmet"}, 2, "--file: \"Ko\\x1bmet\" is no elements file name"},
      // The command line itself.
      {ephemeris, {}, 2, "COMET is missing"},
      {ephemeris, {"A3", "B4"}, 2, "unexpected argument B4"},
      {tonight, {"A3"}, 2, "unexpected argument A3"},
      {tonight, {"--night", "2025-01-01"}, 2, "unknown option --night"},
      {ephemeris, {"A3", "--count"}, 2, "--count needs a value"},
      {tonight, {"--csv=yes"}, 2, "--csv takes no value"},
      // Files and comets that are not there.
      {ephemeris, {"--file", "Other", "A3"}, 1, "no elements file Other.dat here"},
      {tonight, {"--file", "Other"}, 1, "no elements file Other.dat here"},
      {ephemeris, {"Halley"}, 1, "no comet in Komet.dat has \"Halley\""},
  };
  // Names and contents are both kept: the names show a file added or removed, the bytes one
  // rewritten in place. They are compared once after all runs, so a difference does not tell which
  // case made it.
  const std::vector<std::string> files = FindFiles(dir.path(), "*");
  const std::vector<std::uint8_t> elements = ReadFileBytes(dir.path() + "Komet.dat");
  const std::vector<std::uint8_t> configuration = ReadFileBytes(dir.path() + "Orbivex.cfg");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Outcome run = RunCommand(c.command, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // A refusal speaks on standard error alone, so output sent on to a file or another program
    // stays empty.
    EXPECT_EQ(run.out, "");
  }
  // Nor does a run that succeeds write anything.
  EXPECT_EQ(RunCommand(RunEphemerisCommand, {"--count", "3", "A3"}).status, 0);
  // Status 0 matters here, since an unchanged directory after a failed run would show no more than
  // the table did.
  EXPECT_EQ(RunCommand(RunTonightCommand, {"--date", "2024-10-20", "--csv"}).status, 0);
  EXPECT_EQ(FindFiles(dir.path(), "*"), files);
  EXPECT_EQ(ReadFileBytes(dir.path() + "Komet.dat"), elements);
  EXPECT_EQ(ReadFileBytes(dir.path() + "Orbivex.cfg"), configuration);
}

TEST_F(PlanningCommands, WithoutAConfigurationTheProgramsDefaults) {
  // The constructor has just written this file, so it must go before the run. Komet.dat stays, and
  // with it the comet to compute.
  EraseFile(dir.path() + "Orbivex.cfg");
  const Outcome run = RunCommand(RunEphemerisCommand, {"--count", "1", "A3"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Latitude :   50.00   Longitude :  10.00"), std::string::npos) << run.out;
  // Komet.dat is found whatever the case of its name.
  ASSERT_TRUE(ReplaceFile(dir.path() + "Komet.dat", dir.path() + "KOMET.DAT"));
  // Had the renaming failed unnoticed, the old name would still be found and this would pass for
  // nothing, hence the ASSERT before it. An elements file not found would give status 1.
  EXPECT_EQ(RunCommand(RunTonightCommand, {}).status, 0);
}

TEST_F(PlanningCommands, TypedBytesAreEchoedEscapedNeverRaw) {
  const Command ephemeris = RunEphemerisCommand;
  const Command tonight = RunTonightCommand;
  // ESC and the byte 0x9B can start a terminal control sequence, and \xc2\x9b is the same control
  // character in UTF-8. That literal is split because a hex escape would otherwise take in the
  // digits 31. A typed backslash comes back doubled, so it cannot be mistaken for the start of an
  // escaped byte.
  const Case cases[] = {
      {ephemeris, {"--count", "\x1b]0;title\a", "A3"}, 2, "--count: \"\\x1b]0;title\\x07\" is not a whole number"},
      {tonight, {"--lat", "9\x9b"}, 2, "--lat: \"9\\x9b\" is not a number"},
      {tonight, {"--ut-correction=99\x1b[2J"}, 2, "--ut-correction: \"99\\x1b[2J\" is not a number"},
      {tonight, {"--\x1b[2Jnight"}, 2, "unknown option --\\x1b[2Jnight"},
      {ephemeris,
       {"A3",
        "\xc2\x9b"
        "31m"},
       2,
       "unexpected argument \\xc2\\x9b31m"},
      {ephemeris, {"--time", "\a"}, 2, "--time: \"\\x07\" is none of U, E, M and HH:MM"},
      {ephemeris, {"--from", "C:\\dates", "A3"}, 2, "--from: \"C:\\\\dates\" is not a date"},
      {ephemeris, {"\xff"}, 2, "COMET: \"\\xff\" holds a character that no stored name has"},
      {RunLightCurveCommand, {"--svg", "\x1b]2;x\a", "A3"}, 2, "--svg: \"\\x1b]2;x\\x07\" is no name of an SVG file"},
      {RunLightCurveCommand, {"--observations", "\x9b\x9b", "A3"}, 2, "--observations: \"\\x9b\\x9b\" is no"},
      {RunImportCommand, {"\x1b[31mlist"}, 1, "orbivex-import: cannot read \\x1b[31mlist"},
      // Text that is valid UTF-8 stays as it was typed.
      {tonight, {"--date", "M\xc3\xa4rz"}, 2, "--date: \"M\xc3\xa4rz\" is not a date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = RunCommand(c.command, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Finding the message does not rule out a raw copy elsewhere in the text, so every byte is
    // looked at. The casts are needed where char is signed, as 0x9B would be negative there. The
    // bytes C3 A4 of the umlaut pass, but a letter with 9B as its second byte, such as U+00DB,
    // would fail here even if echoed rightly.
    for (const char byte : run.err)
      EXPECT_TRUE(byte == '\n' || (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F &&
                                   static_cast<unsigned char>(byte) != 0x9B))
          << "byte " << int(static_cast<unsigned char>(byte)) << " in " << run.err;
  }
}

}  // namespace
