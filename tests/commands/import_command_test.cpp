// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-import: the list's good lines appended to the elements file, every
// other one reported, and the file as it was after any failure or stop.
#include "commands/import_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "commands/stop_signals.h"
#include "elements/mpc_import.h"
#include "elements/mpc_lines.h"
#include "piped_input.h"
#include "platform/dos.h"
#include "platform/real48.h"
#include "platform/test_doubles.h"
#include "platform/whole_transfer.h"

namespace {

// Runs the import command inside the test process and compares its exit status, both output
// streams and the resulting file bytes with expected values. A test first makes a scratch
// directory, then writes a list and sometimes an old elements file there, and passes bare file
// names to the command. Expected records come from encoding the same list lines, so file contents
// are checked byte for byte. Failures are provoked by counting writes: a gate refuses one, or
// raises a signal at it, and the signal cases run in a forked child so that the test runner
// survives.
Outcome Import(const std::vector<std::string>& arguments) { return RunCommand(RunImportCommand, arguments); }

void WriteText(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream file(path, std::ios::binary);
  for (const std::string& line : lines) file << line << "\n";
}

// `record` counts from zero and must lie wholly inside `bytes`; nothing is checked here, so
// callers assert the file size first or rely on a known one. The casts keep the iterator offsets
// signed.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t record) {
  return {bytes.begin() + static_cast<long>(record * kCometRecordSize),
          bytes.begin() + static_cast<long>((record + 1) * kCometRecordSize)};
}

// The decoder takes the fixed-size record type, so the slice is copied into one first; the slice
// has exactly kCometRecordSize bytes.
CometRecord RecordAt(const std::vector<std::uint8_t>& bytes, std::size_t record) {
  CometRecordBytes raw;
  const std::vector<std::uint8_t> slice = Slice(bytes, record);
  std::copy(slice.begin(), slice.end(), raw.begin());
  return DecodeCometRecord(raw);
}

std::vector<std::string> DirectoryNames(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename().string());
  // A directory iterator promises no order, so the names are sorted to be comparable. The sort
  // goes by byte value, which puts capitals first: "MYLIST.DAT" comes before "list.txt".
  std::sort(names.begin(), names.end());
  return names;
}

// `front` is taken by value, so the caller's vector stays as it was and can still serve as the
// expected old content.
std::vector<std::uint8_t> Concatenated(std::vector<std::uint8_t> front, const std::vector<std::uint8_t>& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

std::vector<std::uint8_t> EncodedComet(const std::string& line) {
  // std::get throws if the line was refused, so only lines that parse to a comet may be passed in.
  const CometRecordBytes encoded = EncodeCometRecord(std::get<CometRecord>(CometFromMpcLine(line)));
  return {encoded.begin(), encoded.end()};
}

TEST(ImportCommand, WritesEveryGoodLineAndReportsEveryOther) {
  ScratchDirectory dir;
  std::vector<std::string> lines;
  // The good lines go first; the line numbers expected below depend on that order.
  for (const Accepted& row : AcceptedLines()) lines.push_back(row.line);
  for (const Refused& row : RefusedLines()) lines.push_back(row.line);
  WriteText(dir.path() + "CometEls.txt", lines);

  const Outcome run = Import({"CometEls.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "9 comets imported into Komet.dat: 0 updated, 9 added, 0 unchanged; 16 lines skipped\n");
  std::string expected_err;
  for (std::size_t i = 0; i < RefusedLines().size(); ++i)
    expected_err += "line " + std::to_string(AcceptedLines().size() + i + 1) + ": " + RefusedLines()[i].reason + "\n";
  EXPECT_EQ(run.err, expected_err);

  // The records in the file are the program's own bytes and decode to the values of the list.
  const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + "Komet.dat");
  // An assertion that ends the test, because the slices below would otherwise read past the end of
  // a short file.
  ASSERT_EQ(bytes.size(), AcceptedLines().size() * kCometRecordSize);
  for (std::size_t i = 0; i < AcceptedLines().size(); ++i) {
    EXPECT_EQ(Slice(bytes, i), EncodedComet(AcceptedLines()[i].line));
    ExpectRecordOf(AcceptedLines()[i], RecordAt(bytes, i));
  }
}

TEST(ImportCommand, AppendsAfterTheOldBytesWhateverTheCaseOfTheName) {
  ScratchDirectory dir;
  // Two records and the first 100 bytes of a third, which the record count ignores.
  const std::vector<std::uint8_t> old =
      Concatenated(std::vector<std::uint8_t>(2 * kCometRecordSize, 0xA5), std::vector<std::uint8_t>(100, 0x5C));
  // The name on disk is all capitals while the command is given "MyList"; the messages must show
  // the spelling found on disk.
  WriteFileBytes(dir.path() + "MYLIST.DAT", old);
  WriteText(dir.path() + "list.txt", {kHalley});

  const Outcome run = Import({"list.txt", "MyList"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "1 comet imported into MYLIST.DAT: 0 updated, 1 added, 0 unchanged; 0 lines skipped\n");
  // Records are numbered from zero here: the two whole ones are 0 and 1, so the partial one
  // becomes record 2.
  EXPECT_EQ(run.err,
            "orbivex-import: MYLIST.DAT ended in a partial record of 100 bytes; it is kept as record 2, filled with "
            "zero bytes, and the comets follow it\n");
  // The list and the one elements file are all that remain: no second file under the typed
  // spelling and no leftover scratch file.
  EXPECT_EQ(DirectoryNames(dir.path()), (std::vector<std::string>{"MYLIST.DAT", "list.txt"}));
  // The old bytes stand as they were; the new record starts on the next record boundary.
  const std::vector<std::uint8_t> filled = Concatenated(old, std::vector<std::uint8_t>(kCometRecordSize - 100, 0));
  EXPECT_EQ(ReadFileBytes(dir.path() + "MYLIST.DAT"), Concatenated(filled, EncodedComet(kHalley)));
}

TEST(ImportCommand, AFailedWriteLeavesTheFileAsItWasOrCreatesNone) {
  struct Case {
    std::vector<std::uint8_t> old;  // empty: no file
    int allowed_writes;
  };
  // Two copied writes, then the three new records in one.
  const std::vector<std::uint8_t> old(kCometRecordSize + 10, 0x5A);
  // With an old file, 0, 1 and 2 allowed writes fail at the copy of the old bytes, at the zero
  // fill of the partial record and at the new records. Without one there is nothing to copy, so
  // the first write is already the records.
  const Case cases[] = {{old, 0}, {old, 1}, {old, 2}, {{}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.old.size() << " bytes, " << c.allowed_writes << " writes");
    ScratchDirectory dir;
    if (!c.old.empty()) WriteFileBytes(dir.path() + "Komet.dat", c.old);
    WriteText(dir.path() + "list.txt", {kHalley, kHaleBopp, kTsuchinshanAtlas});

    // Installed after the list and the old file are written, so that the allowance is spent on the
    // command's own writes.
    FailingWrites failing(c.allowed_writes);
    const Outcome run = Import({"list.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "orbivex-import: cannot write Komet.dat: the disk is full or failed; Komet.dat " +
                           std::string(c.old.empty() ? "is not created\n" : "is left as it was\n"));
    if (c.old.empty()) {
      EXPECT_EQ(DirectoryNames(dir.path()), std::vector<std::string>{"list.txt"});
    } else {
      EXPECT_EQ(DirectoryNames(dir.path()), (std::vector<std::string>{"Komet.dat", "list.txt"}));
      EXPECT_EQ(ReadFileBytes(dir.path() + "Komet.dat"), c.old);
    }
  }
}

// Lets `writes` writes through; the next one raises `signal_number` first.
class SignalAtWrite : public WriteGate {
 public:
  // The gate registers itself, so it must stay alive for as long as writes may be made; the
  // destructor takes it out again.
  SignalAtWrite(int writes, int signal_number) : writes_(writes), signal_(signal_number) { InstallWriteGate(this); }
  ~SignalAtWrite() override { InstallWriteGate(nullptr); }
  bool Allow(const std::string&) override {
    // The test looks at the value before the decrement. With writes_ = 2 the first two calls see 2
    // and 1 and pass, the third sees 0 and raises; later calls see negative numbers, so the signal
    // comes once.
    if (writes_-- == 0) std::raise(signal_);
    // The write is allowed even after a caught signal, so the import has to stop because of the
    // signal and not because of a failed write.
    return true;
  }

 private:
  int writes_;
  int signal_;
};

// The import in a child process with the stop handlers of the program, hit by
// the signal at one write; its wait status.
int ImportInChild(const std::vector<std::string>& arguments, int writes, int signal_number) {
  // SIGKILL cannot be caught and would end the whole test run. The handlers and the gate are also
  // set up in the child alone, leaving the parent's as they were.
  const pid_t child = ::fork();
  if (child == 0) {
    StopOnSignals();
    SignalAtWrite gate(writes, signal_number);
    // The child's texts are lost with it; the parent sees only the wait status and the files.
    // Leaving by _exit keeps the child from running the test program's exit handlers or flushing
    // buffers copied from the parent.
    std::ostringstream out, err;
    ::_exit(RunImportCommand(arguments, out, err));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(ImportCommand, AKilledOrInterruptedImportLeavesTheOldFileOrTheWholeList) {
  // The old file is copied first (its bytes, then the zero bytes that fill
  // its partial record: two writes), then the 1500 records of the list in
  // two blocks.
  const std::vector<std::uint8_t> old(2 * kCometRecordSize + 50, 0x3C);
  // The two writes for the old file plus the two blocks of the list. As a case's `writes` value it
  // means the signal is never raised, so this number must follow any change in how the import
  // splits its writes.
  constexpr int kAllWrites = 2 + 2;
  // The same comet 1500 times over: lines of one list are not merged with each other, so each
  // becomes a record of its own in the expected file.
  const std::vector<std::string> list(1500, kHalley);
  std::vector<std::uint8_t> complete = Concatenated(old, std::vector<std::uint8_t>(kCometRecordSize - 50, 0));
  const std::vector<std::uint8_t> halley = EncodedComet(kHalley);
  for (std::size_t i = 0; i < list.size(); ++i) complete.insert(complete.end(), halley.begin(), halley.end());

  struct Case {
    int signal_number, writes;
  };
  // Killed while the old file is copied, while its partial record is filled,
  // at the first block of the list, at the last; stopped by signals the
  // program catches; and never hit at all.
  const Case cases[] = {{SIGKILL, 0},
                        {SIGKILL, 1},
                        {SIGKILL, 2},
                        {SIGKILL, kAllWrites - 1},
                        {SIGINT, 0},
                        {SIGINT, 2},
                        {SIGTERM, kAllWrites - 1},
                        {SIGKILL, kAllWrites}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "signal " << c.signal_number << " at write " << c.writes);
    ScratchDirectory dir;
    WriteFileBytes(dir.path() + "Komet.dat", old);
    WriteText(dir.path() + "list.txt", list);

    const int status = ImportInChild({"list.txt"}, c.writes, c.signal_number);
    const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + "Komet.dat");
    if (c.writes == kAllWrites) {
      // The exit code has a meaning only if the child ended by itself, so that is asserted before
      // it is read.
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_TRUE(bytes == complete);
    } else if (c.signal_number == SIGKILL) {
      // The directory's names are not compared here, since a killed process gets no chance to
      // erase its scratch file; only the old file's bytes must be intact.
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_TRUE(bytes == old);
    } else {
      // A signal that can be caught stops the import and erases the scratch file.
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_TRUE(bytes == old);
      EXPECT_EQ(DirectoryNames(dir.path()), (std::vector<std::string>{"Komet.dat", "list.txt"}));
    }
  }
}

TEST(ImportCommand, AListWithoutAnyCometIsAnErrorAndWritesNothing) {
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed);
    ScratchDirectory dir;
    const std::vector<std::uint8_t> old(kCometRecordSize, 0x11);
    if (existed) WriteFileBytes(dir.path() + "Komet.dat", old);
    // One refused comet and one line of spaces: the blank line is reported and counted as skipped
    // like any other bad line.
    WriteText(dir.path() + "list.txt", {kBorisov, "   "});

    const Outcome run = Import({"list.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Index 6 must remain the entry whose reason fits kBorisov; a row inserted before it in the
    // shared table breaks this test and the one on standard input.
    EXPECT_EQ(run.err, "line 1: " + RefusedLines()[6].reason + "\nline 2: blank line\n" +
                           "orbivex-import: no comet imported from list.txt (2 lines skipped); Komet.dat " +
                           (existed ? "is left as it was\n" : "is not created\n"));
    if (existed) {
      EXPECT_EQ(ReadFileBytes(dir.path() + "Komet.dat"), old);
    } else {
      EXPECT_EQ(DirectoryNames(dir.path()), std::vector<std::string>{"list.txt"});
    }
  }
}

TEST(ImportCommand, TerminalControlBytesOfTheListAreShownEscaped) {
  ScratchDirectory dir;
  // The spliced text is nine bytes long and so fills columns 31 to 39 exactly. It mixes an escape
  // sequence, a bell and the byte 0x9b with a plain backslash, which must come out doubled so that
  // a literal \x in the list cannot pass for an escaped byte.
  WriteText(dir.path() + "list.txt", {Spliced(kHaleBopp, 31, "\x1b[2J\\x\x07y\x9b"), kHalley});

  const Outcome run = Import({"list.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "line 1: perihelion distance (columns 31-39) is not a number: \"\\x1b[2J\\\\x\\x07y\\x9b\"\n");
}

TEST(ImportCommand, AFullFileTakesNoMoreRecords) {
  ScratchDirectory dir;
  // One record short of the limit: 32766 zeroed records, so Halley takes the last place and
  // Hale-Bopp finds none. The status is still 0, because one comet was imported.
  WriteFileBytes(dir.path() + "Komet.dat", std::vector<std::uint8_t>((kMaxCometRecords - 1) * kCometRecordSize));
  WriteText(dir.path() + "list.txt", {kHalley, kHaleBopp});

  const Outcome run = Import({"list.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "1 comet imported into Komet.dat: 0 updated, 1 added, 0 unchanged; 1 line skipped\n");
  EXPECT_EQ(run.err, "line 2: no room: an elements file holds 32767 records at most\n");
  EXPECT_EQ(std::filesystem::file_size(dir.path() + "Komet.dat"), kMaxCometRecords * kCometRecordSize);
}

TEST(ImportCommand, AMissingListIsAnErrorAndCreatesNothing) {
  ScratchDirectory dir;
  const Outcome run = Import({"CometEls.txt"});
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "orbivex-import: cannot read CometEls.txt\n");
  EXPECT_FALSE(FileNameExists(dir.path() + "Komet.dat"));
}

TEST(ImportCommand, ADashReadsTheListFromStandardInput) {
  struct Case {
    std::string piped;
    int status;
    std::string out, err;
  };
  // The first input mixes a CR LF ending, a plain LF and a last line with no ending; both good
  // lines must still give the same bytes as from clean text.
  const Case cases[] = {
      {kHalley + "\r\n" + kBorisov + "\n" + kHaleBopp, 0,
       "2 comets imported into Piped.dat: 0 updated, 2 added, 0 unchanged; 1 line skipped\n",
       "line 2: " + RefusedLines()[6].reason + "\n"},
      {kBorisov + "\n", 1, "",
       "line 1: " + RefusedLines()[6].reason +
           "\norbivex-import: no comet imported from standard input (1 line skipped); Piped.dat is not created\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    ScratchDirectory dir;
    // The pipe has to be in place before the command starts to read standard input.
    PipedInput input(c.piped);
    const Outcome run = Import({"-", "Piped"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    if (c.status == 0) {
      EXPECT_EQ(ReadFileBytes(dir.path() + "Piped.dat"), Concatenated(EncodedComet(kHalley), EncodedComet(kHaleBopp)));
    } else {
      EXPECT_FALSE(FileNameExists(dir.path() + "Piped.dat"));
    }
  }
}

TEST(ImportCommand, ASecondImportRefreshesInPlaceAndKeepsWhatTheObserverSet) {
  ScratchDirectory dir;
  const std::string path = dir.path() + "Komet.dat";
  WriteText(dir.path() + "list.txt", {kHalley, kHaleBopp});
  ASSERT_EQ(Import({"list.txt"}).status, 0);
  // A law set by hand for Hale-Bopp, and a comet of the observer's own.
  std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  CometRecord bopp = RecordAt(bytes, 1);
  bopp.magnitude_m0 = Real48Round(-1.5);
  bopp.magnitude_n = Real48Round(3.5);
  CometRecord own = RecordAt(bytes, 0);
  // This record is a copy of Halley's with another designation, which must be enough to keep the
  // import from taking it for Halley.
  own.provisional_designation = PadDesignation("X/2000 A1");
  const CometRecordBytes bopp_bytes = EncodeCometRecord(bopp), own_bytes = EncodeCometRecord(own);
  std::copy(bopp_bytes.begin(), bopp_bytes.end(), bytes.begin() + kCometRecordSize);
  bytes.insert(bytes.end(), own_bytes.begin(), own_bytes.end());
  WriteFileBytes(path, bytes);

  const Outcome again = Import({"list.txt"});
  // Hale-Bopp counts as unchanged although its magnitude law now differs from the list's: without
  // --magnitudes that difference is no update.
  EXPECT_EQ(again.out, "2 comets imported into Komet.dat: 0 updated, 0 added, 2 unchanged; 0 lines skipped\n");
  EXPECT_EQ(ReadFileBytes(path), bytes);

  // Next month's list: Halley's orbit and epoch changed, Hale-Bopp's H, a
  // new comet. Only Halley's orbit and epoch change in the file.
  const std::string halley = Spliced(Spliced(kHalley, 31, " 0.570811"), 82, "20261212");
  WriteText(dir.path() + "list.txt", {halley, Spliced(kHaleBopp, 92, "-1.0"), kTsuchinshanAtlas});
  const Outcome refreshed = Import({"list.txt"});
  EXPECT_EQ(refreshed.status, 0);
  EXPECT_EQ(refreshed.out, "3 comets imported into Komet.dat: 1 updated, 1 added, 1 unchanged; 0 lines skipped\n");
  const std::vector<std::uint8_t> after = ReadFileBytes(path);
  ASSERT_EQ(after.size(), 4 * kCometRecordSize);
  EXPECT_EQ(Slice(after, 0), EncodedComet(halley));
  EXPECT_EQ(Slice(after, 1), Slice(bytes, 1));
  EXPECT_EQ(Slice(after, 2), Slice(bytes, 2));
  // The new comet goes to the end, after the observer's own record, so the existing records keep
  // their places.
  EXPECT_EQ(Slice(after, 3), EncodedComet(kTsuchinshanAtlas));

  // --magnitudes takes the list's law as well.
  const Outcome magnitudes = Import({"--magnitudes", "list.txt"});
  // Only Hale-Bopp changes, from -1.5 and 3.5 to the list's -1.0 and 4.0; the other two already
  // carry the list's law.
  EXPECT_EQ(magnitudes.out, "3 comets imported into Komet.dat: 1 updated, 0 added, 2 unchanged; 0 lines skipped\n");
  EXPECT_EQ(RecordAt(ReadFileBytes(path), 1).magnitude_m0, Real48Round(-1.0));
  EXPECT_EQ(RecordAt(ReadFileBytes(path), 1).magnitude_n, Real48Round(4.0));
}

TEST(ImportCommand, ACometKeptAtTwoEpochsIsRefreshedAtTheNearerOne) {
  ScratchDirectory dir;
  const std::string old_epoch = Spliced(kHaleBopp, 82, "19970313");
  // Two lines for one comet that differ in epoch, imported into an absent file, give two records
  // in list order.
  WriteText(dir.path() + "list.txt", {old_epoch, kHaleBopp});
  ASSERT_EQ(Import({"list.txt"}).status, 0);
  // The new epoch, January 2027, is almost thirty years from that of record 0, so record 1 must be
  // the one replaced and no third record added.
  const std::string next = Spliced(Spliced(kHaleBopp, 31, " 0.926999"), 82, "20270110");
  WriteText(dir.path() + "list.txt", {next});
  EXPECT_EQ(Import({"list.txt"}).out,
            "1 comet imported into Komet.dat: 1 updated, 0 added, 0 unchanged; 0 lines skipped\n");
  const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + "Komet.dat");
  EXPECT_EQ(Slice(bytes, 0), EncodedComet(old_epoch));
  EXPECT_EQ(Slice(bytes, 1), EncodedComet(next));
}

TEST(ImportCommand, CommandLine) {
  ScratchDirectory dir;
  // The list exists and is good, so the refusals below can come only from the arguments.
  WriteText(dir.path() + "list.txt", {kHalley});
  const Outcome help = Import({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the start, so this checks the first line of the help
  // and leaves the rest free.
  EXPECT_EQ(help.out.rfind("Usage: orbivex-import [--magnitudes] FILE [NAME]\n", 0), 0u);

  // In order: no file, one argument too many, an unknown option, a name with an extension, a name
  // of eleven letters and a name with a path. All give status 2, apart from the 1 of an import
  // that fails.
  const std::vector<std::vector<std::string>> wrong = {{},
                                                       {"list.txt", "Komet", "extra"},
                                                       {"--verbose"},
                                                       {"list.txt", "Komet.dat"},
                                                       {"list.txt", "TooLongName"},
                                                       {"list.txt", "../Komet"}};
  for (const auto& arguments : wrong) {
    const Outcome run = Import(arguments);
    EXPECT_EQ(run.status, 2) << arguments.size();
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
  }
  EXPECT_FALSE(FileNameExists(dir.path() + "Komet.dat"));
}

}  // namespace
