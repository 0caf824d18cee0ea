// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-icq: an archive of ICQ lines comes in once, in date order and
// with its comets' names, and goes out again line for line; what is no
// observation is named, and a failure writes nothing.
#include "commands/icq_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "elements/comet_record.h"
#include "observations/observation_record.h"
#include "piped_input.h"
#include "planning_test.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "tools/icq.h"

namespace {

// The lines of an archive without their line ends.
std::vector<std::string> ArchiveLines(const char* archive = ICQ_ARCHIVE) {
  std::ifstream in(archive, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Only the name and the designation are set, each padded to its field width.
CometRecord Comet(std::string_view name, std::string_view designation) {
  CometRecord comet;
  comet.comet_name = PadCometName(name);
  comet.provisional_designation = PadDesignation(designation);
  return comet;
}

// Each test starts with a Komet.dat of three records, counted from 0: #1 is Pons-Brooks, and #3 is
// already past the end. 73P-C and C/2020 F3 are left out of it, which lets a test see what an
// observation is called when no record names its comet.
class IcqCommand : public PlanningTest {
 protected:
  IcqCommand() {
    WriteElementsFile(dir.path() + "Komet.dat", {Comet("Hale-Bopp", "C/1995 O1"), Comet("Pons-Brooks", "12P"),
                                                 Comet("Shoemaker-Levy 9", "D/1993 F2")});
  }
  static Outcome Run(const std::vector<std::string>& arguments) { return RunCommand(RunIcqCommand, arguments); }
  std::vector<ObservationRecord> Stored(const std::string& file = "Vds.dat") const {
    RecordFile in(kObservationRecordSize);
    std::vector<ObservationRecord> records;
    // A file that cannot be opened gives an empty list, so callers check the size before they
    // index. The records keep their order in the file.
    if (in.Open(dir.path() + file))
      for (std::int32_t n = 0; n < in.Size(); ++n) records.push_back(ReadObservationRecord(in, n));
    return records;
  }
};

TEST_F(IcqCommand, AnArchiveComesInOnceAndGoesOutLineForLine) {
  const Outcome first = Run({"--import", ICQ_ARCHIVE});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "18 observations added to Vds.dat, 1 already there, 12 lines skipped\n");
  EXPECT_EQ(first.err,
            "orbivex-icq: line 1: columns 1-11 hold no comet designation: \"Visual obse\"\n"
            "orbivex-icq: line 2: blank line\n"
            "orbivex-icq: line 3: the template line of the columns\n"
            "orbivex-icq: line 22: imported, but given out again its ICQ line differs in columns 56-57\n"
            "orbivex-icq: line 23: columns 12-25 hold no date: \"1997 02 30.19 \"\n"
            "orbivex-icq: line 24: columns 28-33 hold no magnitude: \" brigh\"\n"
            "orbivex-icq: line 25: the aperture \"101.6\" (columns 36-40) is longer than the 4 characters the "
            "record holds\n"
            "orbivex-icq: line 26: a control byte in the line \"   1995O1  1997 02 27\\x0919  S  0.9 AA"
            "                                        LOV01\"\n"
            "orbivex-icq: line 27: a line of 113 columns: an ICQ line has 80, or 130 and more with the CCD "
            "extension\n"
            "orbivex-icq: line 28: the year 0000 (columns 12-15) is outside 1000 to 2999\n"
            "orbivex-icq: line 29: the magnitude 999999 (columns 28-33) is outside -15 to 30\n"
            "orbivex-icq: line 30: blank line\n"
            "orbivex-icq: line 31: columns 1-11 hold no comet designation: \"-- end of t\"\n"
            "orbivex-icq: 2 lines skipped for a year outside 1000 to 2999 or a magnitude outside -15 to 30\n");

  // Newest first, the comets named from the elements file where it has them.
  const std::vector<ObservationRecord> stored = Stored();
  ASSERT_EQ(stored.size(), 18u);
  // Two observations of the same instant would pass, since neither is later than the other.
  for (std::size_t n = 1; n < stored.size(); ++n) EXPECT_FALSE(ObservedLater(stored[n], stored[n - 1])) << n;
  const auto named = [&](std::string_view designation) {
    for (const ObservationRecord& o : stored)
      if (Trimmed(o.provisional_designation) == designation) return std::string(Trimmed(o.comet_name));
    return std::string("(none)");
  };
  EXPECT_EQ(named("C/1995 O1"), "Hale-Bopp");
  EXPECT_EQ(named("12P"), "Pons-Brooks");
  EXPECT_EQ(named("D/1993 F2"), "Shoemaker-Levy 9");
  // Without an elements record the designation itself is stored as the name.
  EXPECT_EQ(named("73P-C"), "73P-C");
  EXPECT_EQ(named("C/2020 F3"), "C/2020 F3");

  // Every observation line comes back in its 80 columns, oldest first; the
  // one with its degree of condensation in column 57 with it in 56.
  const Outcome out = Run({"--template"});
  ASSERT_EQ(out.status, 0) << out.err;
  std::vector<std::string> expected;
  const std::vector<std::string> archive = ArchiveLines();
  for (std::size_t n = 4; n <= 22; ++n)
    if (n != 10) expected.push_back(PadRight(archive[n - 1].substr(0, 80), 80));
  expected.back().replace(55, 2, "7 ");
  std::vector<std::string> given = Lines(out.out);
  ASSERT_EQ(given.size(), 1 + expected.size()) << out.out;
  for (std::string& line : given) {
    ASSERT_TRUE(line.ends_with('\r'));  // DOS text, as the Tools conversion writes it
    line.pop_back();
  }
  EXPECT_EQ(given.front(), kIcqTemplateLine);
  // The template line has no date and no counterpart in expected, so it goes before the order is
  // checked.
  given.erase(given.begin());
  // Offset 11 and length 13 are columns 12-24, year, month and day with leading zeros, so
  // comparing the text compares the dates. The test is strict: no two observations of this archive
  // share a date.
  for (std::size_t n = 1; n < given.size(); ++n) EXPECT_LT(given[n - 1].substr(11, 13), given[n].substr(11, 13));
  // The order by date has been checked above; sorting both sides now compares the contents
  // whatever order the archive has.
  std::sort(given.begin(), given.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(given, expected);

  const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + "Vds.dat");
  const Outcome second = Run({"--import", ICQ_ARCHIVE});
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.out, "0 observations added to Vds.dat, 19 already there, 12 lines skipped\n");
  EXPECT_EQ(ReadFileBytes(dir.path() + "Vds.dat"), bytes);
}

// Lines on the ICQ's layout as the archives give it (whole and decimal
// numbers, marks in 49, 58 and 59, a letter in 44, a tail in minutes of
// arc, days of .00 and three decimals) come back byte for byte; lines that
// differ in any column are two observations, and only the true repeat is
// there already.
TEST_F(IcqCommand, ArchiveLinesOnTheIcqLayoutComeBackByteForByte) {
  const Outcome first = Run({"--import", ICQ_LAYOUT});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "39 observations added to Vds.dat, 1 already there, 1 line skipped\n");
  EXPECT_EQ(first.err, "orbivex-icq: line 1: the template line of the columns\n");

  const Outcome out = Run({"--template"});
  ASSERT_EQ(out.status, 0) << out.err;
  std::vector<std::string> archive = ArchiveLines(ICQ_LAYOUT);
  // The sort starts after the template line, which stays first. It also brings the true repeat
  // next to its twin, as std::unique drops only neighbours that are equal: 41 lines become 40.
  std::sort(archive.begin() + 1, archive.end());
  archive.erase(std::unique(archive.begin() + 1, archive.end()), archive.end());
  std::vector<std::string> given = Lines(out.out);
  for (std::string& line : given) line.pop_back();  // the CR of the line end
  std::sort(given.begin() + 1, given.end());
  // No padding or cutting here, unlike the test before: the lines must match at their full length.
  EXPECT_EQ(given, archive);

  const Outcome second = Run({"--import", ICQ_LAYOUT});
  // The 39 stored and the one repeat make the 40.
  EXPECT_EQ(second.out, "0 observations added to Vds.dat, 40 already there, 1 line skipped\n");
}

TEST_F(IcqCommand, ChosenObservationsGoOut) {
  // Importing into another file than the default shows that --observations serves both directions;
  // the runs below must name it again.
  ASSERT_EQ(Run({"--import", ICQ_ARCHIVE, "--observations", "Archive"}).status, 0);
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> dates;  // columns 12-24 of the lines given out
  };
  // Both ends of a range count as whole days: --to 1997-03-29 still takes the observation of 03
  // 29.82, late on that day. A comet may be given by name, designation or a part of one, in any
  // case of letters, as "hale-bopp" and "73P-" show.
  const Case cases[] = {
      {{"--comet", "hale-bopp", "--from", "1997-03-09", "--to", "1997-03-29"}, {"1997 03 09.20", "1997 03 29.82"}},
      {{"--comet", "12p"}, {"2024 03 28.79", "2024 04 02.81"}},
      {{"--comet", "73P-", "--to", "2006-05-01"}, {"2006 04 27.10"}},
      {{"--from", "2024-04-01"}, {"2024 04 02.81", "2024 10 14.74"}},
      // Those that carry the name or the designation of elements record 1, 12P.
      {{"--comet", "#1"}, {"2024 03 28.79", "2024 04 02.81"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin(), {"--observations", "Archive"});
    SCOPED_TRACE(testing::PrintToString(arguments));
    const Outcome run = Run(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> dates;
    // Nothing is sorted here, so the order of the lines given out is compared as well.
    for (const std::string& line : Lines(run.out)) dates.push_back(line.substr(11, 13));
    EXPECT_EQ(dates, c.dates);
  }
}

TEST_F(IcqCommand, RefusalsAndFailuresWriteNothing) {
  WriteFileBytes(dir.path() + "Text.txt", {'n', 'o', ' ', 'I', 'C', 'Q', '\n'});
  const std::string line = PadRight(ArchiveLines()[3], 80);
  // The only line has no line end, and must be read all the same when the import succeeds further
  // down.
  WriteFileBytes(dir.path() + "One.icq", std::vector<std::uint8_t>(line.begin(), line.end()));
  // Status 2 is for arguments that are wrong in themselves, 1 for a request that fails on the
  // files: "#x" can be no record number, while "#3" only lies past the three records of Komet.dat.
  // The messages are fragments, looked for anywhere in the error output.
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  } cases[] = {
      {{"--import", "One.icq", "--comet", "Hale"}, 2, "--comet, --from, --to and --template choose what is given out"},
      {{"--import", "One.icq", "--observations", "Vds2024.dat"},
       2,
       "--observations: \"Vds2024.dat\" is no observations"},
      {{"--comet", "#x"}, 2, "COMET: \"#x\" is no record number"},
      {{"--comet", "#3"}, 1, "there is no record 3 in Komet.dat, which holds 3"},
      {{"--comet", "#0", "--file", "Other"}, 1, "no elements file Other.dat here"},
      {{"--from", "2024-02-30"}, 2, "--from: \"2024-02-30\" is not a date of the form YYYY-MM-DD"},
      {{"--from", "2024-03-02", "--to", "2024-03-01"}, 2, "--from 2024-03-02 is after --to 2024-03-01"},
      {{"--comet", " "}, 2, "--comet: the text to look for is empty"},
      {{"One.icq"}, 2, "unexpected argument One.icq"},
      {{"--import"}, 2, "--import needs a value"},
      {{"--import", "Missing.icq"}, 1, "cannot read Missing.icq"},
      {{"--import", "Text.txt"}, 1, "no observation line in Text.txt (1 line skipped); Vds.dat is not created"},
      {{"--import", "One.icq", "--file", "Other"}, 1, "no elements file Other.dat here"},
      {{}, 1, "no observations file Vds.dat here"},
  };
  // Taken after the input files are written and before the first run, so that a new observations
  // file or a leftover scratch file shows as a difference.
  const std::vector<std::string> files = FindFiles(dir.path(), "*");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Outcome run = Run(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FindFiles(dir.path(), "*"), files);
  }
  {
    // The input is good and only the writing fails. The block ends this before the import below,
    // which has to succeed.
    FailingWrites failing(0);
    const Outcome run = Run({"--import", "One.icq"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orbivex-icq: cannot write Vds.dat: the disk is full or failed; Vds.dat is not created\n");
    EXPECT_EQ(FindFiles(dir.path(), "*"), files);
  }
  // Without the elements file of the configuration the designation stands
  // for the name.
  EraseFile(dir.path() + "Komet.dat");
  // A missing elements file is an error when --file names it, as above, but not when it is merely
  // the configured one.
  EXPECT_EQ(Run({"--import", "One.icq"}).status, 0);
  ASSERT_EQ(Stored().size(), 1u);
  // The stored name fills its field of 32 characters with blanks.
  EXPECT_EQ(Stored()[0].comet_name, PadRight("C/1995 O1", 32));
  const Outcome none = Run({"--comet", "Halley"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "orbivex-icq: no observation of \"Halley\" in Vds.dat\n");
  EXPECT_EQ(none.out, "");
}

// An archive of more observations than a file can hold ends the reading
// at the first one past the limit, which no merge could bring below it;
// lines that come again and lines skipped do not count.
TEST_F(IcqCommand, MoreObservationsThanAFileHoldsEndTheReading) {
  const std::string line = ArchiveLines()[3];
  std::string archive = line + "\n" + line + "\nno observation\n";
  for (int n = 1; n <= kMaxObservationRecords + 5; ++n) {
    char date[16];
    // Day, hundredths of a day and month turn over one after the other, giving 28 * 100 * 12 =
    // 33600 different dates, more than the loop needs. For n = 32767 the date is 1990 12 08.70. It
    // must stay 13 characters long to fit columns 12-24.
    std::snprintf(date, sizeof date, "1990 %02d %02d.%02d", 1 + n / 2800 % 12, 1 + n % 28, n / 28 % 100);
    // Only the date is replaced; the designation in columns 1-11 and everything from column 25 on
    // stay those of the pattern line.
    archive += line.substr(0, 11) + date + line.substr(24) + "\n";
  }
  WriteFileBytes(dir.path() + "many.icq", std::vector<std::uint8_t>(archive.begin(), archive.end()));
  const Outcome run = Run({"--import", "many.icq"});
  EXPECT_EQ(run.status, 1);
  // The message about the limit must be the last, so no line after 32770 is reported. On failure
  // only the first 500 characters are printed.
  EXPECT_TRUE(
      run.err.ends_with("orbivex-icq: line 3: columns 1-11 hold no comet designation: \"no observat\"\n"
                        "orbivex-icq: many.icq holds more observations than the 32767 records an observations "
                        "file can hold: line 32770 is the 32768th; Vds.dat is not created\n"))
      << run.err.substr(0, 500);
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(FileNameExists(dir.path() + "Vds.dat"));
}

TEST_F(IcqCommand, ADashReadsTheLinesFromStandardInput) {
  const std::vector<std::string> archive = ArchiveLines();
  {
    PipedInput piped(archive[3] + "\r\n" + archive[2] + "\n" + archive[10]);
    const Outcome run = Run({"--import", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "2 observations added to Vds.dat, 0 already there, 1 line skipped\n");
    EXPECT_EQ(run.err, "orbivex-icq: line 2: the template line of the columns\n");
  }
  PipedInput piped(archive[0]);
  const Outcome run = Run({"--import", "-", "--observations", "Piped"});
  EXPECT_EQ(run.status, 1);
  // The message says standard input where a file's name would stand, not the dash.
  EXPECT_NE(run.err.find("no observation line in standard input (1 line skipped); Piped.dat is not created"),
            std::string::npos)
      << run.err;
}

TEST_F(IcqCommand, HelpNamesEveryOption) {
  const Outcome run = Run({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("Usage: orbivex-icq --import FILE"));
  // The help must also state the limit of 32767 records.
  for (const char* text : {"--import", "--observations", "--file", "--comet", "--from", "--to", "--template", "--help",
                           "32767", "Exit status"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

TEST_F(IcqCommand, ALineOfMegabytesIsQuotedByItsFirstTwoHundredCharacters) {
  // The control byte comes after ten million other characters, far behind the part that is quoted,
  // so the whole line has to be examined to find it.
  std::ofstream(dir.path() + "damaged.icq") << std::string(10'000'000, 'x') << "\x1b"
                                            << "\n";
  const Outcome run = Run({"--import", "damaged.icq"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(
      run.err.starts_with("orbivex-icq: line 1: a control byte in the line \"" + std::string(200, 'x') + "...\"\n"))
      << run.err.substr(0, 300);
  // The bound covers the rest of the error output too: the long line must not be repeated in full
  // by a later message.
  EXPECT_LT(run.err.size(), 500u);
}

}  // namespace
