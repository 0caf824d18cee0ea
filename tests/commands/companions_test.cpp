// SPDX-License-Identifier: GPL-3.0-or-later
// What every companion's main does around its Run: --version and --help, a
// file that fails after it was opened said in words, and the scratch files
// that killed programs left removed where the command writes.
#include "commands/companions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "platform/dos.h"
#include "platform/run_time_error.h"
#include "platform/test_doubles.h"
#include "platform/version.h"

namespace {

// Runs each companion through RunCompanion with string streams in place of standard output and
// standard error, then compares the exit status, both texts and the files left behind. The tests
// that walk kCompanions also cover a companion added to that table later. Each case gets a
// ScratchDirectory of its own, so that files of one command cannot be taken for those of another.
// The test of failures in words hands its exception to the fake command through the variable
// failure, which must be set before each run.
Outcome Started(const Companion& companion, const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = RunCompanion(companion, arguments, out, err);
  return {status, out.str(), err.str()};
}

// Both calls go through the real table; at() throws on an index outside it, so a name that gives
// such an index ends the test instead of reading past the end.
const Companion& Named(std::string_view name) { return kCompanions.at(CompanionIndex(name)); }

TEST(Companions, EveryOneAnswersVersionAndHelpAndWritesNothing) {
  for (const Companion& companion : kCompanions) {
    SCOPED_TRACE(companion.name);
    ScratchDirectory dir;
    const Outcome version = Started(companion, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with(std::string(companion.name) + " " + std::string(kProgramVersion) +
                                        "\nCopyright (C) 2026 The ORBIVEX developers\n"))
        << version.out;
    // The leading line feed in the searched text makes the sentence begin a line, not merely occur
    // somewhere.
    EXPECT_NE(version.out.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos);
    EXPECT_NE(version.out.find("\nThis is free software; see the source for copying conditions."), std::string::npos);
    EXPECT_EQ(version.err, "");
    const Outcome help = Started(companion, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: " + std::string(companion.name))) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_TRUE(FindFiles(dir.path(), "*").empty());
  }
}

// Standard output on a full disk (> /dev/full): no write reaches it.
class FullDisk : public std::streambuf {
 protected:
  // The buffer has no put area, so single characters come here, while blocks go to xsputn. Both
  // report failure, which puts the stream that writes them into a failed state.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(Companions, OutputThatCannotBeWrittenIsSaidAndEndsOne) {
  for (const Companion& companion : kCompanions) {
    SCOPED_TRACE(companion.name);
    ScratchDirectory dir;
    FullDisk full;
    std::ostream out(&full);
    std::ostringstream err;
    // The same --help ends 0 when its output can be written, so the 1 comes from the stream alone.
    EXPECT_EQ(RunCompanion(companion, {"--help"}, out, err), 1);
    EXPECT_EQ(err.str(), std::string(companion.name) + ": cannot write standard output; what it was to show is lost\n");
  }
  // A run that has found what it was asked for as well: the ICQ lines.
  ScratchDirectory dir;
  // Without this file orbivex-icq would also end 1, but for the missing file and with another
  // message.
  WriteFileBytes(dir.path() + "Vds.dat", std::vector<std::uint8_t>(320, 0));
  FullDisk full;
  std::ostream out(&full);
  std::ostringstream err;
  EXPECT_EQ(RunCompanion(Named("orbivex-icq"), {}, out, err), 1);
  EXPECT_EQ(err.str(), "orbivex-icq: cannot write standard output; what it was to show is lost\n");
}

// The failure a fake command meets.
RunTimeError failure(0, "");
// A Command is a plain function pointer and can capture nothing, hence the variable outside. The
// throw copies it, so the next case may assign it anew.
int FailingCommand(const std::vector<std::string>&, std::ostream&, std::ostream&) { throw failure; }

TEST(Companions, AFileThatFailsAfterItWasOpenedIsSaidInWords) {
  struct Case {
    int code;
    std::string path;
    std::string message;
  };
  // The scratch directory is empty, so the folder nowhere/ is really missing. In the last path the
  // bytes 0x1b and 0x07 must come out as the visible texts \x1b and \x07, never as control bytes
  // sent to a terminal.
  const Case cases[] = {
      {100, "Komet.dat", "orbivex-test: cannot read Komet.dat: the disk could not be read\n"},
      {101, "Vds.dat", "orbivex-test: cannot write Vds.dat: the disk is full or failed\n"},
      {5, "nowhere/Out.svg", "orbivex-test: cannot write nowhere/Out.svg: there is no folder nowhere/\n"},
      {100, "\x1b]0;title\a.dat", "orbivex-test: cannot read \\x1b]0;title\\x07.dat: the disk could not be read\n"},
  };
  ScratchDirectory dir;
  const Companion command{.name = "orbivex-test", .run = FailingCommand};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    failure = RunTimeError(c.code, c.path);
    const Outcome run = Started(command, {});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
  }
}

TEST(Companions, ThoseThatWriteHereRemoveTheScratchFilesOfKilledProgramsFirst) {
  struct Case {
    std::string_view command;
    bool removes;
  };
  const Case cases[] = {
      {"orbivex-import", true},      {"orbivex-observer", true},   {"orbivex-make-observations", true},
      {"orbivex-icq", true},         {"orbivex-ephemeris", false}, {"orbivex-tonight", false},
      {"orbivex-lightcurve", false}, {"orbivex-season", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ScratchDirectory dir;
    WriteFileBytes(dir.path() + ".orbivex-scratch-Ab12Cd34Ef56", std::vector<std::uint8_t>(4096, 0x55));
    WriteFileBytes(dir.path() + "orbivex-my0001.tmp", {1});  // a user's own file, named like an old scratch file
    // Asking for help is enough: the removal must not depend on the command doing its real work.
    Started(Named(c.command), {"--help"});
    EXPECT_EQ(FileNameExists(dir.path() + ".orbivex-scratch-Ab12Cd34Ef56"), !c.removes);
    EXPECT_TRUE(FileNameExists(dir.path() + "orbivex-my0001.tmp"));
  }
}

}  // namespace
