#include "elements/mpc_import.h"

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

#include "platform/real48.h"
#include "platform/test_doubles.h"
#include "platform/whole_transfer.h"

namespace {

// Lines of the Minor Planet Center's CometEls.txt as published in October and
// November 2026 (1I/`Oumuamua, 332P-B and 2I/Borisov carry older epochs).
const std::string kHalley =
    "0001P         2061 07 31.5235  0.570807  0.968038  112.1409   59.2402  162.1944  20261112   5.5  3.2  1P/Halley"
    "                                                MPC191592";
const std::string kHaleBopp =
    "    CJ95O010  1997 03 29.0280  0.926906  0.994893  130.7391  281.8153   89.7307  20261112  -2.0  4.0  C/1995 O1 "
    "(Hale-Bopp)                                    MPC194091";
const std::string kTsuchinshanAtlas =
    "    CK23A030  2024 09 27.8434  0.391289  1.000183  308.5896   21.6836  139.0978  20261112   6.5  3.2  C/2023 A3 "
    "(Tsuchinshan-ATLAS)                            MPEC 2026-O98";
const std::string kSchwassmannWachmann =
    "0029P         2034 03 15.1855  5.797924  0.042915   51.2459  312.3998    9.3549  20261017   4.0  4.0  "
    "29P/Schwassmann-Wachmann                                 MPEC 2026-RA1";
const std::string kIkeyaMurakamiB =
    "0332P      b  2016 03 17.1650  1.572891  0.489707  152.3711    3.8028    9.3805            19.0  4.0  "
    "332P-B/Ikeya-Murakami                                    MPEC 2016-EI8";
const std::string kUnnamed =
    "    PK26N020  2026 09 25.7701  2.422069  0.212174  218.8645   96.3812    2.2496  20261017  17.4  4.0  P/2026 N2"
    "                                                MPEC 2026-Q95";
const std::string kOumuamua =
    "0001I         2017 09  9.4886  0.255240  1.199252  241.6845   24.5997  122.6778  20170904  23.0  2.0  1I/`Oumuamua"
    "                                             MPC107687";
const std::string kBernardinelliBernstein =
    "    CK14UR1N  2031 01 16.6692 10.959316  1.004054  326.0949  190.0073   95.4457  20261017   2.5  3.2  C/2014 "
    "UN271 "
    "(Bernardinelli-Bernstein)                   MPEC 2026-TP0";
const std::string kBorisov =
    "0002I         2019 12  9.0572  1.997724  3.345952  209.2911  307.8024   44.2624  20251121  11.0  4.0  2I/Borisov"
    "                                               MPEC 2025-R69";
const std::string kEncke =
    "0002P         2027 02 10.2278  0.338594  0.847326  187.2879  334.0196   11.3479  20261112  14.6  4.0  2P/Encke"
    "                                                 MPC xxxxx";
// As it appears in a list that has no magnitude law and no name for it.
const std::string kLagerkvistShort =
    "    PJ96R020  2026 06 16.1211  2.587031  0.313838  333.5684   39.9881    2.5998  20261112";

// `line` with `text` written over it from column `column` on.
std::string Spliced(std::string line, std::size_t column, const std::string& text) {
  return line.replace(column - 1, text.size(), text);
}

std::string Padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

struct Accepted {
  std::string line;
  std::string name, designation;  // name unpadded, designation as stored
  int year, month;
  double day, q, e, arg_perihelion, node, inclination, m0, n, period;
  std::string epoch;  // as stored
  std::string remarks[3];
};

const std::vector<Accepted>& AcceptedLines() {
  static const std::vector<Accepted> rows = {
      {kHalley,
       "Halley",
       "1P",
       2061,
       7,
       31.5235,
       0.570807,
       0.968038,
       112.1409,
       59.2402,
       162.1944,
       5.5,
       3.2,
       75.47,
       "2026-11-12",
       {"MPC elements, epoch 2026-11-12", "Reference: MPC191592", ""}},
      {kHaleBopp,
       "Hale-Bopp",
       "C/1995 O1   ",
       1997,
       3,
       29.0280,
       0.926906,
       0.994893,
       130.7391,
       281.8153,
       89.7307,
       -2.0,
       4.0,
       2445.15,
       "2026-11-12",
       {"MPC elements, epoch 2026-11-12", "Reference: MPC194091", ""}},
      // Hyperbolic: no period.
      {kTsuchinshanAtlas,
       "Tsuchinshan-ATLAS",
       "C/2023 A3   ",
       2024,
       9,
       27.8434,
       0.391289,
       1.000183,
       308.5896,
       21.6836,
       139.0978,
       6.5,
       3.2,
       0,
       "2026-11-12",
       {"MPC elements, epoch 2026-11-12", "Reference: MPEC 2026-O98", ""}},
      // A periodic number only: three characters are stored as they stand.
      {kSchwassmannWachmann,
       "Schwassmann-Wachmann",
       "29P",
       2034,
       3,
       15.1855,
       5.797924,
       0.042915,
       51.2459,
       312.3998,
       9.3549,
       4.0,
       4.0,
       14.91,
       "2026-10-17",
       {"MPC elements, epoch 2026-10-17", "Reference: MPEC 2026-RA1", ""}},
      // A fragment, with no epoch.
      {kIkeyaMurakamiB,
       "Ikeya-Murakami",
       "332P-B      ",
       2016,
       3,
       17.1650,
       1.572891,
       0.489707,
       152.3711,
       3.8028,
       9.3805,
       19.0,
       4.0,
       5.41,
       "          ",
       {"MPC elements, no epoch (unperturbed)", "Reference: MPEC 2016-EI8", ""}},
      // Blank magnitude columns.
      {Spliced(kEncke, 92, std::string(9, ' ')),
       "Encke",
       "2P",
       2027,
       2,
       10.2278,
       0.338594,
       0.847326,
       187.2879,
       334.0196,
       11.3479,
       0,
       0,
       3.30,
       "2026-11-12",
       {"MPC elements, epoch 2026-11-12", "Reference: MPC xxxxx", "No magnitude parameters: M0, N set to 0"}},
      // No name yet: the designation stands for it.
      {kUnnamed,
       "P/2026 N2",
       "P/2026 N2   ",
       2026,
       9,
       25.7701,
       2.422069,
       0.212174,
       218.8645,
       96.3812,
       2.2496,
       17.4,
       4.0,
       5.39,
       "2026-10-17",
       {"MPC elements, epoch 2026-10-17", "Reference: MPEC 2026-Q95", ""}},
      // Just inside the limits: e below 1.2, q below 11, a designation of 12 characters.
      {kOumuamua,
       "`Oumuamua",
       "1I",
       2017,
       9,
       9.4886,
       0.255240,
       1.199252,
       241.6845,
       24.5997,
       122.6778,
       23.0,
       2.0,
       0,
       "2017-09-04",
       {"MPC elements, epoch 2017-09-04", "Reference: MPC107687", ""}},
      {kBernardinelliBernstein,
       "Bernardinelli-Bernstein",
       "C/2014 UN271",
       2031,
       1,
       16.6692,
       10.959316,
       1.004054,
       326.0949,
       190.0073,
       95.4457,
       2.5,
       3.2,
       0,
       "2026-10-17",
       {"MPC elements, epoch 2026-10-17", "Reference: MPEC 2026-TP0", ""}},
  };
  return rows;
}

struct Refused {
  std::string line, reason;
};

const std::vector<Refused>& RefusedLines() {
  static const std::vector<Refused> rows = {
      {Spliced(kHaleBopp, 31, "x.xxxxxx "), "perihelion distance (columns 31-39) is not a number: \"x.xxxxxx\""},
      {kHalley.substr(0, 60), "longitude of the ascending node (columns 62-69) is missing"},
      {kLagerkvistShort, "no designation and name in columns 103-158"},
      {"this line is not an orbit at all", "perihelion year (columns 15-18) is not a number: \"ot a\""},
      {"   ", "blank line"},
      {Spliced(kHalley, 82, "2026111x"), "epoch (columns 82-89) is not a date: \"2026111x\""},
      {kBorisov, "eccentricity 3.345952 is out of range (greater than 0 and less than 1.2)"},
      {Spliced(kBernardinelliBernstein, 31, "11.000000"),
       "perihelion distance 11.000000 is out of range (greater than 0 and less than 11)"},
      {Spliced(kHalley, 62, "  0.0000"),
       "longitude of the ascending node 0.0000 is out of range (greater than 0 and less than 360)"},
      {Spliced(kHalley, 15, "1800"), "perihelion year 1800 is out of range (1801 to 2399)"},
      {Spliced(kHalley, 92, "30.0"), "absolute magnitude 30.0 is out of range (greater than -10 and less than 30)"},
      {Spliced(kTsuchinshanAtlas, 103, "C/2023 A3-AAA (Tsuchinshan-ATLAS)"),
       "designation \"C/2023 A3-AAA\" is longer than 12 characters"},
  };
  return rows;
}

void ExpectRecordOf(const Accepted& row, const CometRecord& r) {
  SCOPED_TRACE(row.name);
  EXPECT_EQ(r.comet_name, Padded(row.name, 32));
  EXPECT_EQ(r.provisional_designation, row.designation);
  EXPECT_EQ(r.discovery_date, std::string(10, ' '));
  EXPECT_EQ(r.epoch_text, row.epoch);
  EXPECT_EQ(r.perihelion_year, row.year);
  EXPECT_EQ(r.perihelion_month, row.month);
  EXPECT_EQ(r.perihelion_day, Real48Round(row.day));
  EXPECT_EQ(r.perihelion_distance, Real48Round(row.q));
  EXPECT_EQ(r.eccentricity, Real48Round(row.e));
  EXPECT_EQ(r.arg_perihelion, Real48Round(row.arg_perihelion));
  EXPECT_EQ(r.ascending_node, Real48Round(row.node));
  EXPECT_EQ(r.inclination, Real48Round(row.inclination));
  EXPECT_EQ(r.equinox, 2000);
  EXPECT_EQ(r.magnitude_m0, Real48Round(row.m0));
  EXPECT_EQ(r.magnitude_n, Real48Round(row.n));
  EXPECT_NEAR(r.period_years, row.period, 0.01);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.remarks[i], row.remarks[i]) << "remark " << i + 1;
  EXPECT_EQ(r.remarks[3], "");
}

TEST(CometFromMpcLine, FieldMapping) {
  for (const Accepted& row : AcceptedLines()) {
    const auto result = CometFromMpcLine(row.line);
    ASSERT_TRUE(std::holds_alternative<CometRecord>(result)) << row.name << ": " << std::get<std::string>(result);
    ExpectRecordOf(row, std::get<CometRecord>(result));
  }
}

TEST(CometFromMpcLine, RefusesDamagedAndOutOfRangeLines) {
  for (const Refused& row : RefusedLines()) {
    const auto result = CometFromMpcLine(row.line);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << row.line;
    EXPECT_EQ(std::get<std::string>(result), row.reason);
  }
}

struct Outcome {
  int status;
  std::string out, err;
};

Outcome Import(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = ImportMpcComets(arguments, out, err);
  return {status, out.str(), err.str()};
}

void WriteText(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream file(path, std::ios::binary);
  for (const std::string& line : lines) file << line << "\n";
}

std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t record) {
  return {bytes.begin() + static_cast<long>(record * kCometRecordSize),
          bytes.begin() + static_cast<long>((record + 1) * kCometRecordSize)};
}

CometRecord RecordAt(const std::vector<std::uint8_t>& bytes, std::size_t record) {
  CometRecordBytes raw;
  const std::vector<std::uint8_t> slice = Slice(bytes, record);
  std::copy(slice.begin(), slice.end(), raw.begin());
  return DecodeCometRecord(raw);
}

std::vector<std::string> DirectoryNames(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::uint8_t> Concatenated(std::vector<std::uint8_t> front, const std::vector<std::uint8_t>& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

std::vector<std::uint8_t> EncodedComet(const std::string& line) {
  const CometRecordBytes encoded = EncodeCometRecord(std::get<CometRecord>(CometFromMpcLine(line)));
  return {encoded.begin(), encoded.end()};
}

TEST(ImportMpcComets, WritesEveryGoodLineAndReportsEveryOther) {
  ScratchDirectory dir;
  std::vector<std::string> lines;
  for (const Accepted& row : AcceptedLines()) lines.push_back(row.line);
  for (const Refused& row : RefusedLines()) lines.push_back(row.line);
  WriteText(dir.path() + "CometEls.txt", lines);

  const Outcome run = Import({"CometEls.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "9 comets imported into Komet.dat, 12 lines skipped\n");
  std::string expected_err;
  for (std::size_t i = 0; i < RefusedLines().size(); ++i)
    expected_err += "line " + std::to_string(AcceptedLines().size() + i + 1) + ": " + RefusedLines()[i].reason + "\n";
  EXPECT_EQ(run.err, expected_err);

  // The records in the file are the program's own bytes and decode to the values of the list.
  const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + "Komet.dat");
  ASSERT_EQ(bytes.size(), AcceptedLines().size() * kCometRecordSize);
  for (std::size_t i = 0; i < AcceptedLines().size(); ++i) {
    EXPECT_EQ(Slice(bytes, i), EncodedComet(AcceptedLines()[i].line));
    ExpectRecordOf(AcceptedLines()[i], RecordAt(bytes, i));
  }
}

TEST(ImportMpcComets, AppendsAfterTheOldBytesWhateverTheCaseOfTheName) {
  ScratchDirectory dir;
  // Two records and the first 100 bytes of a third, which the record count ignores.
  const std::vector<std::uint8_t> old =
      Concatenated(std::vector<std::uint8_t>(2 * kCometRecordSize, 0xA5), std::vector<std::uint8_t>(100, 0x5C));
  WriteFileBytes(dir.path() + "MYLIST.DAT", old);
  WriteText(dir.path() + "list.txt", {kHalley});

  const Outcome run = Import({"list.txt", "MyList"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "1 comets imported into MYLIST.DAT, 0 lines skipped\n");
  EXPECT_EQ(run.err,
            "orbivex-import: MYLIST.DAT ended in a partial record of 100 bytes; it is kept as record 2, filled with "
            "zero bytes, and the comets follow it\n");
  EXPECT_EQ(DirectoryNames(dir.path()), (std::vector<std::string>{"MYLIST.DAT", "list.txt"}));
  // The old bytes stand as they were; the new record starts on the next record boundary.
  const std::vector<std::uint8_t> filled = Concatenated(old, std::vector<std::uint8_t>(kCometRecordSize - 100, 0));
  EXPECT_EQ(ReadFileBytes(dir.path() + "MYLIST.DAT"), Concatenated(filled, EncodedComet(kHalley)));
}

TEST(ImportMpcComets, AFailedWriteLeavesTheFileAsItWasOrCreatesNone) {
  struct Case {
    std::vector<std::uint8_t> old;  // empty: no file
    int allowed_writes;
  };
  const std::vector<std::uint8_t> old(kCometRecordSize + 10, 0x5A);  // two copied writes, then three new records
  const Case cases[] = {{old, 0}, {old, 1}, {old, 4}, {{}, 0}, {{}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.old.size() << " bytes, " << c.allowed_writes << " writes");
    ScratchDirectory dir;
    if (!c.old.empty()) WriteFileBytes(dir.path() + "Komet.dat", c.old);
    WriteText(dir.path() + "list.txt", {kHalley, kHaleBopp, kTsuchinshanAtlas});

    FailingWrites failing(c.allowed_writes);
    const Outcome run = Import({"list.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Runtime error 101: Komet.dat\n");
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
  SignalAtWrite(int writes, int signal_number) : writes_(writes), signal_(signal_number) { InstallWriteGate(this); }
  ~SignalAtWrite() override { InstallWriteGate(nullptr); }
  bool Allow(const std::string&) override {
    if (writes_-- == 0) std::raise(signal_);
    return true;
  }

 private:
  int writes_;
  int signal_;
};

// The import in a child process with the stop handlers of the program, hit by
// the signal at one write; its wait status.
int ImportInChild(const std::vector<std::string>& arguments, int writes, int signal_number) {
  const pid_t child = ::fork();
  if (child == 0) {
    StopImportOnSignals();
    SignalAtWrite gate(writes, signal_number);
    std::ostringstream out, err;
    ::_exit(ImportMpcComets(arguments, out, err));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(ImportMpcComets, AKilledOrInterruptedImportLeavesTheOldFileOrTheWholeList) {
  // The old file is copied first (its bytes, then the zero bytes that fill
  // its partial record: two writes), then the 1500 records of the list.
  const std::vector<std::uint8_t> old(2 * kCometRecordSize + 50, 0x3C);
  constexpr int kAllWrites = 2 + 1500;
  const std::vector<std::string> list(1500, kHalley);
  std::vector<std::uint8_t> complete = Concatenated(old, std::vector<std::uint8_t>(kCometRecordSize - 50, 0));
  const std::vector<std::uint8_t> halley = EncodedComet(kHalley);
  for (std::size_t i = 0; i < list.size(); ++i) complete.insert(complete.end(), halley.begin(), halley.end());

  struct Case {
    int signal_number, writes;
  };
  // Killed while the old file is copied, while its partial record is filled,
  // at the first record of the list, midway, at the last record; stopped by
  // signals the program catches; and never hit at all.
  const Case cases[] = {{SIGKILL, 0},
                        {SIGKILL, 1},
                        {SIGKILL, 2},
                        {SIGKILL, 700},
                        {SIGKILL, kAllWrites - 1},
                        {SIGINT, 0},
                        {SIGINT, 700},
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
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_TRUE(bytes == complete);
    } else if (c.signal_number == SIGKILL) {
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

TEST(ImportMpcComets, AListWithoutAnyCometIsAnErrorAndWritesNothing) {
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed);
    ScratchDirectory dir;
    const std::vector<std::uint8_t> old(kCometRecordSize, 0x11);
    if (existed) WriteFileBytes(dir.path() + "Komet.dat", old);
    WriteText(dir.path() + "list.txt", {kBorisov, "   "});

    const Outcome run = Import({"list.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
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

TEST(ImportMpcComets, TerminalControlBytesOfTheListAreShownEscaped) {
  ScratchDirectory dir;
  WriteText(dir.path() + "list.txt", {Spliced(kHaleBopp, 31, "\x1b[2J\\x\x07y\x9b"), kHalley});

  const Outcome run = Import({"list.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "line 1: perihelion distance (columns 31-39) is not a number: \"\\x1b[2J\\\\x\\x07y\\x9b\"\n");
}

TEST(ImportMpcComets, AFullFileTakesNoMoreRecords) {
  ScratchDirectory dir;
  WriteFileBytes(dir.path() + "Komet.dat", std::vector<std::uint8_t>((kMaxCometRecords - 1) * kCometRecordSize));
  WriteText(dir.path() + "list.txt", {kHalley, kHaleBopp});

  const Outcome run = Import({"list.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "1 comets imported into Komet.dat, 1 lines skipped\n");
  EXPECT_EQ(run.err, "line 2: no room: an elements file holds 32767 records at most\n");
  EXPECT_EQ(std::filesystem::file_size(dir.path() + "Komet.dat"), kMaxCometRecords * kCometRecordSize);
}

TEST(ImportMpcComets, AMissingListIsAnErrorAndCreatesNothing) {
  ScratchDirectory dir;
  const Outcome run = Import({"CometEls.txt"});
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "orbivex-import: cannot read CometEls.txt\n");
  EXPECT_FALSE(FileNameExists(dir.path() + "Komet.dat"));
}

TEST(ImportMpcComets, CommandLine) {
  ScratchDirectory dir;
  WriteText(dir.path() + "list.txt", {kHalley});
  const Outcome help = Import({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: orbivex-import FILE [NAME]\n", 0), 0u);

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
