// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/file_lock.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "platform/run_time_error.h"
#include "platform/test_doubles.h"
#include "platform/text_file.h"
#include "platform/text_replacement.h"

namespace {

TEST(RecordFile, CountsWholeRecordsAndAppendsAtTheEnd) {
  ScratchDirectory dir;
  WriteFileBytes(dir.path() + "KOMET.DAT", std::vector<std::uint8_t>(2 * 4 + 3, 0x41));
  RecordFile file(4);
  ASSERT_TRUE(file.Open(dir.path() + "Komet.dat"));  // found whatever the case
  EXPECT_EQ(file.Size(), 2);                         // the partial record is ignored
  const std::uint8_t record[4] = {1, 2, 3, 4};
  file.Seek(1);
  file.Write(record);
  file.Seek(2);  // a write at the record count appends over the fragment
  file.Write(record);
  EXPECT_EQ(file.Size(), 3);
  file.Seek(1);
  file.Truncate();
  file.Close();
  EXPECT_EQ(ReadFileBytes(dir.path() + "KOMET.DAT"), std::vector<std::uint8_t>(4, 0x41));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "Komet.dat") &&
               !std::filesystem::equivalent(dir.path() + "Komet.dat", dir.path() + "KOMET.DAT"));
}

TEST(RecordFile, ErrorsAfterOpeningAreRunTimeErrors) {
  ScratchDirectory dir;
  RecordFile file(4);
  EXPECT_FALSE(file.Open(dir.path() + "missing.dat"));
  ASSERT_TRUE(file.Create(dir.path() + "new.dat"));
  std::uint8_t record[4] = {};
  file.Seek(0);
  try {
    file.Read(record);
    FAIL() << "reading past the end must fail";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code, 100);
    EXPECT_EQ(error.path, dir.path() + "new.dat");
    EXPECT_STREQ(error.what(), ("Runtime error 100: " + dir.path() + "new.dat").c_str());
  }
  FailingWrites failing(1);
  file.Write(record);
  EXPECT_THROW(file.Write(record), RunTimeError);
  EXPECT_EQ(file.Size(), 1);
}

TEST(ReplacementFile, TakesTheOriginalsPlaceOnlyWhenCommitted) {
  ScratchDirectory dir;
  WriteFileBytes(dir.path() + "KOMET.DAT", {1, 1});
  const std::uint8_t record[2] = {2, 2};
  {
    const FileLock lock = TakenLock(dir.path() + "Komet.dat");
    ReplacementFile abandoned(dir.path() + "Komet.dat", 2);
    abandoned.file().Write(record);
  }
  EXPECT_EQ(ReadFileBytes(dir.path() + "KOMET.DAT"), (std::vector<std::uint8_t>{1, 1}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  {
    const FileLock lock = TakenLock(dir.path() + "Komet.dat");
    ReplacementFile replacement(dir.path() + "Komet.dat", 2);
    replacement.file().Write(record);
    replacement.file().Write(record);
    replacement.Commit();
  }
  EXPECT_EQ(ReadFileBytes(dir.path() + "KOMET.DAT"), (std::vector<std::uint8_t>{2, 2, 2, 2}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TextFile, WritesCrLfAndReadsAnyLineEnd) {
  ScratchDirectory dir;
  {
    const FileLock lock = TakenLock(dir.path() + "a.txt");
    TextReplacement out;
    ASSERT_TRUE(out.Start(dir.path() + "a.txt", TextStart::kEmpty));
    out.WriteLine("M 31\xF8");
    ASSERT_TRUE(out.Commit());
  }
  {
    const FileLock lock = TakenLock(dir.path() + "A.TXT");
    TextReplacement out;
    ASSERT_TRUE(out.Start(dir.path() + "A.TXT", TextStart::kAfterOldContent));
    out.Write("x\ny\rz");
    ASSERT_TRUE(out.Commit());
  }
  EXPECT_EQ(ReadFileBytes(dir.path() + "a.txt"),
            (std::vector<std::uint8_t>{'M', ' ', '3', '1', 0xF8, '\r', '\n', 'x', '\n', 'y', '\r', 'z'}));
  TextFile in;
  ASSERT_TRUE(in.OpenRead(dir.path() + "a.txt"));
  std::vector<std::string> lines;
  for (std::string line; in.ReadLine(line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"M 31\xF8", "x", "y", "z"}));

  // A pipe at the name is refused, not waited on.
  ASSERT_EQ(::mkfifo((dir.path() + "pipe.txt").c_str(), 0600), 0);
  EXPECT_FALSE(in.OpenRead(dir.path() + "pipe.txt"));
}

// Line ends wherever the reads of the file end (a CR LF split between two
// reads), lines longer than a read, empty lines and lone CRs.
TEST(TextFile, ReadsLinesAcrossItsReads) {
  ScratchDirectory dir;
  const auto lines_of = [&](const std::string& text) {
    WriteFileBytes(dir.path() + "a.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
    TextFile in;
    EXPECT_TRUE(in.OpenRead(dir.path() + "a.txt"));
    std::vector<std::string> lines;
    for (std::string line; in.ReadLine(line);) lines.push_back(line);
    std::string after;
    EXPECT_FALSE(in.ReadLine(after));
    return lines;
  };
  for (const std::size_t first : {65534u, 65535u, 65536u, 131071u}) {
    const std::string text = std::string(first, 'a') + "\r\nb\r\rc\n" + std::string(70000, 'd') + "\r";
    EXPECT_EQ(lines_of(text),
              (std::vector<std::string>{std::string(first, 'a'), "b", "", "c", std::string(70000, 'd')}))
        << first;
  }
  std::string text;
  std::vector<std::string> expected;
  for (int n = 0; n < 20000; ++n) {
    text += std::to_string(n) + (n % 3 == 0 ? "\r" : "\n");
    expected.push_back(std::to_string(n));
  }
  expected.push_back("last");
  EXPECT_EQ(lines_of(text + "last"), expected);
  EXPECT_EQ(lines_of(""), std::vector<std::string>{});
}

TEST(Dos, MasksMatchLikeDosIgnoringCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  const Case cases[] = {
      {"EPHEM.TXT", "*.txt", true},   {"ephem.txt", "*.TXT", true}, {"ephem.txt.bak", "*.txt", false},
      {"a1.icq", "a?.icq", true},     {"a12.icq", "a?.icq", false}, {"README", "*.*", true},
      {"Komet.dat", "k*t.dat", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesDosMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

TEST(Dos, DirectorySearchListsFilesOnlySortedWithHiddenOnes) {
  ScratchDirectory dir;
  for (const char* name : {"b.txt", ".hidden.txt", "a.TXT", "c.dat"}) WriteFileBytes(dir.path() + name, {});
  std::filesystem::create_directory(dir.path() + "d.txt");
  EXPECT_EQ(FindFiles(dir.path(), "*.txt"), (std::vector<std::string>{".hidden.txt", "a.TXT", "b.txt"}));
}

TEST(Dos, FreeSpaceIsCappedAtTheLongintMaximumAndInvalidIsNegative) {
  const std::int32_t free_bytes = QueryFreeDiskBytes("/");
  EXPECT_GE(free_bytes, 0);
  EXPECT_LE(free_bytes, INT32_MAX);
  EXPECT_EQ(QueryFreeDiskBytes("/no/such/directory"), -1);
  FixedFreeSpace fixed(1234);
  EXPECT_EQ(QueryFreeDiskBytes("/"), 1234);
}

TEST(Dos, ReplacingKeepsTheAccessRightsAndALinkedFileIsReplacedBehindItsLink) {
  ScratchDirectory dir;
  std::filesystem::create_directory(dir.path() + "real");
  WriteFileBytes(dir.path() + "real/komet.dat", {1});
  std::filesystem::permissions(dir.path() + "real/komet.dat",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_symlink(dir.path() + "real/komet.dat", dir.path() + "Komet.dat");
  RecordFile file(1);
  ASSERT_TRUE(file.Open(dir.path() + "Komet.dat"));
  EXPECT_EQ(file.path(), dir.path() + "real/komet.dat");
  file.Close();
  WriteFileBytes(dir.path() + "real/komet.dat.tmp", {2});
  EXPECT_TRUE(ReplaceFile(dir.path() + "real/komet.dat.tmp", file.path()));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "Komet.dat"));
  EXPECT_EQ(ReadFileBytes(dir.path() + "Komet.dat"), std::vector<std::uint8_t>{2});
  EXPECT_EQ(std::filesystem::status(dir.path() + "real/komet.dat").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(Dos, ErasingAndReplacingFindFilesWhateverTheirCase) {
  ScratchDirectory dir;
  WriteFileBytes(dir.path() + "TEMP.DAT", {1});
  WriteFileBytes(dir.path() + "new.tmp", {2});
  EXPECT_TRUE(ReplaceFile(dir.path() + "new.tmp", dir.path() + "temp.dat"));
  EXPECT_EQ(ReadFileBytes(dir.path() + "TEMP.DAT"), std::vector<std::uint8_t>{2});
  EXPECT_TRUE(EraseFile(dir.path() + "Temp.Dat"));
  EXPECT_FALSE(FileNameExists(dir.path() + "TEMP.DAT"));
  EXPECT_FALSE(EraseFile(dir.path() + "Temp.Dat"));
}

}  // namespace
