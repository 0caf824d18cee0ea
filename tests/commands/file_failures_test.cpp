// SPDX-License-Identifier: GPL-3.0-or-later
// A file the user named that cannot be written is said in words: what
// failed, on which file, and that the old one is left as it was; never a
// run-time error number nor the name of the scratch file beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "commands/icq_command.h"
#include "commands/import_command.h"
#include "commands/make_observations_command.h"
#include "commands/observer_command.h"
#include "commands/season_command.h"
#include "elements/mpc_lines.h"
#include "platform/dos.h"
#include "platform/test_doubles.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  Command command;
  std::vector<std::string> arguments;
  std::string file;  // the one it writes
  bool existed;
  std::string command_name;
};

// A season of Halley's comet near the epoch of its elements, drawn.
const std::vector<std::string> kSeason = {"--from", "2026-11-01", "--to", "2026-11-05", "--svg", "Season.svg", "1P"};

std::vector<Case> Cases() {
  return {
      {RunObserverCommand, {"--code", "ABC01"}, "Beo.USR", true, "orbivex-observer"},
      {RunObserverCommand, {"--code", "ABC01"}, "Beo.USR", false, "orbivex-observer"},
      {RunImportCommand, {"list.txt"}, "Komet.dat", true, "orbivex-import"},
      {RunImportCommand, {"list.txt", "New"}, "New.dat", false, "orbivex-import"},
      {RunMakeObservationsCommand, {"observations.txt", "Vds"}, "Vds.dat", false, "orbivex-make-observations"},
      {RunIcqCommand, {"--import", "archive.txt"}, "Vds.dat", true, "orbivex-icq"},
      {RunIcqCommand, {"--import", "archive.txt", "--observations", "New"}, "New.dat", false, "orbivex-icq"},
      {RunSeasonCommand, kSeason, "Season.svg", true, "orbivex-season"},
      {RunSeasonCommand, kSeason, "Season.svg", false, "orbivex-season"},
  };
}

// The files each command reads, and the one it writes when `c.existed`.
void Prepare(const std::string& folder, const Case& c) {
  std::ofstream(folder + "list.txt") << kHalley << "\n";
  std::ofstream(folder + "observations.txt")
      << "Hale-Bopp | C/1995 O1 | 1997-03-09 | 04:30 | S | -0.3 | AA | 5.0 | B | | 7 | 15.0 | 7 | 10.0 | 340 | "
         "DEM01 | Example\n";
  std::ofstream(folder + "archive.txt")
      << "   1995O1  1997 03 09.20  S -0.3 AA  5.0B     7  15.0  7   1.0  340        DEM01\n";
  // The season reads the comet's elements and its estimates, of which there are none.
  if (c.command_name == "orbivex-season") {
    ASSERT_EQ(RunCommand(RunImportCommand, {"list.txt"}).status, 0);
    WriteFileBytes(folder + "Vds.dat", {});
  }
  const std::size_t size = c.file == "Beo.USR" ? 113 : c.command_name == "orbivex-icq" ? 320 : 302;
  if (c.existed) WriteFileBytes(folder + c.file, std::vector<std::uint8_t>(size, 0x41));
}

// What the command says after its name, the file left as it was, and no
// scratch file beside it.
void ExpectFailureSaid(const Case& c, const std::string& folder, const Outcome& run, const std::string& message,
                       const std::vector<std::uint8_t>& old) {
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, c.command_name + ": " + message + "\n");
  if (c.existed) {
    EXPECT_EQ(ReadFileBytes(folder + c.file), old);
  } else {
    EXPECT_FALSE(FileNameExists(folder + c.file));
  }
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".orbivex-")) << entry.path();
}

std::string CannotWrite(const Case& c, const std::string& why) {
  return "cannot write " + c.file + ": " + why + "; " + c.file + (c.existed ? " is left as it was" : " is not created");
}

// The files of the case in a fresh folder, and the bytes of the one it
// writes, as they were.
std::vector<std::uint8_t> Prepared(const ScratchDirectory& dir, const Case& c) {
  Prepare(dir.path(), c);
  return c.existed ? ReadFileBytes(dir.path() + c.file) : std::vector<std::uint8_t>{};
}

TEST(FileFailures, AWriteThatFailsSaysTheDiskAndKeepsTheFile) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.command_name + " " + c.file);
    ScratchDirectory dir;
    const std::vector<std::uint8_t> old = Prepared(dir, c);
    FailingWrites failing(0);
    ExpectFailureSaid(c, dir.path(), RunCommand(c.command, c.arguments), CannotWrite(c, "the disk is full or failed"),
                      old);
  }
}

// Another ORBIVEX program at work on the file for longer than a command
// waits: the command says so and leaves the file as it found it.
TEST(FileFailures, AFileInUseByAnotherProgramIsSaidAndLeftAsItWas) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.command_name + " " + c.file);
    ScratchDirectory dir;
    const std::vector<std::uint8_t> old = Prepared(dir, c);
    SoundRecorder clock;
    const LockHeldElsewhere other(dir.path() + c.file);
    const Outcome run = RunCommand(c.command, c.arguments);
    EXPECT_EQ(clock.paused_ms, 5000);
    ExpectFailureSaid(c, dir.path(), run, c.file + " is in use by another ORBIVEX program; nothing changed", old);
  }
}

TEST(FileFailures, AWriteProtectedFolderIsSaid) {
  if (::geteuid() == 0) GTEST_SKIP() << "write protection does not hold the superuser back";
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.command_name + " " + c.file);
    ScratchDirectory dir;
    const std::vector<std::uint8_t> old = Prepared(dir, c);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const Outcome run = RunCommand(c.command, c.arguments);
    fs::permissions(dir.path(), fs::perms::owner_all);
    ExpectFailureSaid(c, dir.path(), run, CannotWrite(c, "the folder is write-protected"), old);
  }
}

}  // namespace
