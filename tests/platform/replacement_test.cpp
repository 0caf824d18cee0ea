// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "platform/file_access.h"
#include "platform/file_lock.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "platform/run_time_error.h"
#include "platform/scratch_files.h"
#include "platform/test_doubles.h"
#include "platform/text_replacement.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::set<std::string> Names(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

void ReplaceWith(const std::string& path, Replace what, Bytes records) {
  const FileLock lock = TakenLock(path, what);
  ReplacementFile replacement(path, 2, what);
  replacement.file().WriteBlock(records.data(), static_cast<std::int32_t>(records.size() / 2));
  replacement.Commit();
}

// Permissions do not hold the superuser back.
bool RunningAsRoot() { return ::geteuid() == 0; }

TEST(ReplacementFile, NeverWritesThroughALinkAtTheOldScratchNamesOrAtTempDat) {
  struct Case {
    const char* name;
    const char* link;  // planted before the new version is made
    Replace what;
  };
  const Case cases[] = {
      {"Komet.dat", "Komet.dat.tmp", Replace::kFileBehindName},
      {"Orbivex.cfg", "Orbivex.cfg.tmp", Replace::kFileBehindName},
      {"Temp.Dat", "Temp.Dat", Replace::kWhateverIsThere},
      {"Temp.Dat", "Temp.Dat.tmp", Replace::kWhateverIsThere},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    WriteFileBytes(dir.path() + "victim", {7, 7});
    if (std::string(c.link) != c.name) WriteFileBytes(dir.path() + c.name, {1, 1});
    fs::create_symlink(dir.path() + "victim", dir.path() + c.link);
    ReplaceWith(dir.path() + c.name, c.what, {2, 2, 3, 3});
    EXPECT_EQ(ReadFileBytes(dir.path() + "victim"), (Bytes{7, 7})) << c.link;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() + c.name))) << c.link;
    EXPECT_EQ(ReadFileBytes(dir.path() + c.name), (Bytes{2, 2, 3, 3})) << c.link;
    EXPECT_EQ(Names(dir.path()).size(), std::string(c.link) == c.name ? 2u : 3u) << c.link;
  }
}

TEST(ReplacementFile, AUsersFileBehindALinkIsReplacedThereAndKeepsItsRights) {
  ScratchDirectory dir;
  fs::create_directory(dir.path() + "real");
  WriteFileBytes(dir.path() + "real/komet.dat", {1, 1});
  fs::permissions(dir.path() + "real/komet.dat", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(dir.path() + "real/komet.dat", dir.path() + "Komet.dat");
  ReplaceWith(dir.path() + "Komet.dat", Replace::kFileBehindName, {2, 2});
  EXPECT_TRUE(fs::is_symlink(dir.path() + "Komet.dat"));
  EXPECT_EQ(ReadFileBytes(dir.path() + "real/komet.dat"), (Bytes{2, 2}));
  EXPECT_EQ(fs::status(dir.path() + "real/komet.dat").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // A new file gets the rights of any new file, not the scratch file's own.
  ReplaceWith(dir.path() + "new.dat", Replace::kFileBehindName, {3, 3});
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(dir.path() + "new.dat").permissions()), 0666 & ~mask);
}

// In a folder that everybody may write to and that keeps each one's entries
// to their owner (/tmp), a link at an output name is followed only when this
// user or the folder's owner made it: another user's link could lead the
// new version onto any file this user may write.
TEST(ReplacementFile, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  ScratchDirectory dir;
  const std::string shared = dir.path() + "shared/";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  WriteFileBytes(dir.path() + "victim.svg", {7});
  fs::create_symlink(dir.path() + "victim.svg", shared + "chart.svg");
  // This user's own link is followed, as an editor follows it.
  EXPECT_TRUE(CanReplaceFile(shared + "chart.svg"));
  if (!RunningAsRoot()) GTEST_SKIP() << "only the superuser can give a link to another user";
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(::lchown((shared + "chart.svg").c_str(), kNobody, kNobody), 0);
  EXPECT_FALSE(CanReplaceFile(shared + "chart.svg"));
  EXPECT_EQ(WhyNotReplaceable(shared + "chart.svg"), "it is another user's link in a shared folder");
  FileLock lock;
  EXPECT_EQ(lock.Take(shared + "chart.svg", 0), LockOutcome::kUnavailable);
  EXPECT_EQ(ReadFileBytes(dir.path() + "victim.svg"), Bytes{7});
  // The folder's owner may lay links in it.
  ASSERT_EQ(::chown(shared.c_str(), kNobody, kNobody), 0);
  EXPECT_TRUE(CanReplaceFile(shared + "chart.svg"));
  // Elsewhere a link is followed, whoever made it.
  fs::permissions(shared, fs::perms::sticky_bit, fs::perm_options::remove);
  ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0);
  EXPECT_TRUE(CanReplaceFile(shared + "chart.svg"));
}

struct Refusal {
  const char* name;
  bool users_file;  // kFileBehindName may replace it
  bool whatever;    // kWhateverIsThere may replace it
};

void ExpectRefusals(const std::string& directory, std::initializer_list<Refusal> cases) {
  for (const Refusal& c : cases) {
    const std::string path = directory + c.name;
    EXPECT_EQ(CanReplaceFile(path), c.users_file) << c.name;
    // The lock is had where a new version may be made, and only there.
    FileLock lock;
    EXPECT_EQ(lock.Take(path, 0) == LockOutcome::kTaken, c.users_file) << c.name;
    ReplacementFile users(2);
    EXPECT_EQ(users.Start(path), c.users_file) << c.name;
    users.Discard();
    lock.Release();
    EXPECT_EQ(lock.Take(path, 0, Replace::kWhateverIsThere) == LockOutcome::kTaken, c.whatever) << c.name;
    ReplacementFile whatever(2);
    EXPECT_EQ(whatever.Start(path, Replace::kWhateverIsThere), c.whatever) << c.name;
    whatever.Discard();
    lock.Release();
    if (!c.users_file) {
      EXPECT_THROW(ReplacementFile(path, 2), RunTimeError) << c.name;
    }
  }
}

TEST(ReplacementFile, RefusesNamesItMayNotReplaceAndMakesNothing) {
  ScratchDirectory dir;
  fs::create_directory(dir.path() + "folder.dat");
  fs::create_symlink(dir.path() + "nowhere", dir.path() + "dangling.dat");
  ASSERT_EQ(::mkfifo((dir.path() + "pipe.dat").c_str(), 0600), 0);  // asking must not wait for a reader
  ExpectRefusals(dir.path(), {{"new.dat", true, true},
                              {"folder.dat", false, false},
                              {"dangling.dat", false, true},
                              {"pipe.dat", false, true},
                              {"no/such/folder.dat", false, false}});
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"dangling.dat", "folder.dat", "pipe.dat"}));
}

TEST(ReplacementFile, AWriteProtectedFileOrFolderIsRefused) {
  if (RunningAsRoot()) GTEST_SKIP() << "write protection does not hold the superuser back";
  ScratchDirectory dir;
  WriteFileBytes(dir.path() + "locked.txt", {1});
  fs::permissions(dir.path() + "locked.txt", fs::perms::owner_read);
  fs::create_directory(dir.path() + "closed");
  WriteFileBytes(dir.path() + "closed/old.txt", {1});
  fs::permissions(dir.path() + "closed", fs::perms::owner_read | fs::perms::owner_exec);
  ExpectRefusals(dir.path(),
                 {{"locked.txt", false, true}, {"closed/old.txt", false, false}, {"closed/new.txt", false, false}});
  FileLock lock;
  EXPECT_EQ(lock.Take(dir.path() + "closed/new.txt", 0), LockOutcome::kUnavailable);
  TextReplacement text;
  EXPECT_FALSE(text.Start(dir.path() + "locked.txt", TextStart::kEmpty));
  EXPECT_FALSE(text.Start(dir.path() + "closed/new.txt", TextStart::kEmpty));
  EXPECT_FALSE(text.Commit());
  fs::permissions(dir.path() + "closed", fs::perms::owner_all);
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"closed", "locked.txt"}));
  EXPECT_EQ(Names(dir.path() + "closed"), std::set<std::string>{"old.txt"});
  EXPECT_EQ(ReadFileBytes(dir.path() + "locked.txt"), Bytes{1});
}

TEST(ReplacementFile, MovesRecordsInBlocksAndKeepsATrailingPartialRecord) {
  ScratchDirectory dir;
  WriteFileBytes(dir.path() + "komet.dat", {1, 1, 2, 2, 3, 3, 9});
  RecordFile original(2);
  ASSERT_TRUE(original.Open(dir.path() + "komet.dat"));
  std::uint8_t block[4];
  original.Seek(1);
  original.ReadBlock(block, 2);
  EXPECT_EQ(original.Position(), 3);
  std::uint8_t past_end[2];
  EXPECT_THROW(original.ReadBlock(past_end, 1), RunTimeError);  // the fragment is no record
  {
    const FileLock lock = TakenLock(original.path());
    ReplacementFile replacement(original.path(), 2);
    replacement.file().WriteBlock(block, 2);
    original.Seek(0);
    original.Read(block);
    replacement.file().Write(block);
    replacement.CopyTrailingBytes(original);
    original.Close();
    replacement.Commit();
  }
  EXPECT_EQ(ReadFileBytes(dir.path() + "komet.dat"), (Bytes{2, 2, 3, 3, 1, 1, 9}));
}

TEST(RecordFile, ABlockIsOneWriteForTheGateAndFailsWhole) {
  ScratchDirectory dir;
  RecordFile file(2);
  ASSERT_TRUE(file.Create(dir.path() + "a.dat"));
  const std::uint8_t records[6] = {1, 1, 2, 2, 3, 3};
  FailingWrites failing(1);
  file.WriteBlock(records, 3);
  EXPECT_EQ(file.Size(), 3);
  try {
    file.WriteBlock(records, 3);
    FAIL() << "the second write must fail";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code, 101);
  }
  EXPECT_EQ(file.Position(), 3);
  EXPECT_EQ(ReadFileBytes(dir.path() + "a.dat"), Bytes(records, records + 6));
}

TEST(TextReplacement, NewOrAppendedContentTakesThePlaceOnlyWhenComplete) {
  struct Case {
    TextStart start;
    int allowed_writes;
    const char* expected;
  };
  const Case cases[] = {
      {TextStart::kEmpty, 100, "a\r\nb\r\n"},      {TextStart::kAfterOldContent, 100, "old\r\na\r\nb\r\n"},
      {TextStart::kEmpty, 1, "old\r\n"},           {TextStart::kAfterOldContent, 1, "old\r\n"},
      {TextStart::kAfterOldContent, 0, "old\r\n"},  // the copy of the old content fails
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    WriteFileBytes(dir.path() + "EPH.TXT", {'o', 'l', 'd', '\r', '\n'});
    FailingWrites failing(c.allowed_writes);
    {
      const FileLock lock = TakenLock(dir.path() + "eph.Txt");
      TextReplacement text;
      ASSERT_TRUE(text.Start(dir.path() + "eph.Txt", c.start));
      text.WriteLine("a");
      text.Write("b\r\n");
      EXPECT_EQ(text.Commit(), c.allowed_writes == 100) << c.expected;
    }
    const std::string written = c.expected;
    EXPECT_EQ(ReadFileBytes(dir.path() + "EPH.TXT"), Bytes(written.begin(), written.end()));
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"EPH.TXT"}) << c.expected;
  }
  ScratchDirectory dir;
  const FileLock lock = TakenLock(dir.path() + "new.Txt");
  TextReplacement appended;
  ASSERT_TRUE(appended.Start(dir.path() + "new.Txt", TextStart::kAfterOldContent));
  appended.WriteLine("x");
  EXPECT_TRUE(appended.Commit());
  EXPECT_EQ(ReadFileBytes(dir.path() + "new.Txt"), (Bytes{'x', '\r', '\n'}));
}

TEST(TextReplacement, AReadProtectedOldContentIsRefusedForAppending) {
  if (RunningAsRoot()) GTEST_SKIP() << "read protection does not hold the superuser back";
  ScratchDirectory dir;
  WriteFileBytes(dir.path() + "unreadable.txt", {1});
  fs::permissions(dir.path() + "unreadable.txt", fs::perms::owner_write);
  const FileLock lock = TakenLock(dir.path() + "unreadable.txt");
  TextReplacement text;
  EXPECT_FALSE(text.Start(dir.path() + "unreadable.txt", TextStart::kAfterOldContent));
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{".unreadable.txt.orbivex-lock", "unreadable.txt"}));
  ASSERT_TRUE(text.Start(dir.path() + "unreadable.txt", TextStart::kEmpty));
  text.WriteLine("new");
  EXPECT_TRUE(text.Commit());
}

// A child process that holds a new version of `path` open and waits to be
// ended by a signal.
pid_t ChildHoldingAScratchFile(const std::string& path) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    try {
      const FileLock lock = TakenLock(path);
      ReplacementFile replacement(path, 2);
      const std::uint8_t record[2] = {9, 9};
      replacement.file().Write(record);
      if (::write(ready[1], "r", 1) != 1) ::_exit(2);
      for (;;) ::pause();
    } catch (...) {
      ::_exit(1);
    }
  }
  ::close(ready[1]);
  char byte = 0;
  const bool started = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  return started ? child : -1;
}

int EndChild(pid_t child, int signal_number) {
  ::kill(child, signal_number);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

TEST(ScratchFiles, ASignalThatEndsTheProgramRemovesTheOpenScratchFile) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    ScratchDirectory dir;
    WriteFileBytes(dir.path() + "Komet.dat", {1, 1});
    const pid_t child = ChildHoldingAScratchFile(dir.path() + "Komet.dat");
    ASSERT_GT(child, 0);
    EXPECT_EQ(Names(dir.path()).size(), 3u);  // its scratch file and lock file
    EXPECT_EQ(EndChild(child, signal_number), signal_number);
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"Komet.dat"}) << signal_number;
    EXPECT_EQ(ReadFileBytes(dir.path() + "Komet.dat"), (Bytes{1, 1}));
  }
}

TEST(ScratchFiles, TheStartUpCleanupRemovesOnlyStaleScratchFilesOfItsOwnPattern) {
  ScratchDirectory dir;
  WriteFileBytes(dir.path() + "Komet.dat", {1, 1});
  const pid_t child = ChildHoldingAScratchFile(dir.path() + "Komet.dat");
  ASSERT_GT(child, 0);
  EXPECT_EQ(EndChild(child, SIGKILL), SIGKILL);
  // The killed child's lock file is taken over by the next writer; its
  // scratch file goes.
  std::set<std::string> kept = {"Komet.dat", ".komet.dat.orbivex-lock", "victim"};
  ASSERT_EQ(Names(dir.path()).size(), 3u);

  // Names of users' files that come close to the pattern, and the pattern
  // of older versions, which a user may have chosen too.
  for (const char* name :
       {"Komet.dat.tmp", "orbivex-Ab3dE9.tmp", "orbivex-my0001.tmp", ".orbivex-scratch-Ab3dE9Ab3dE",
        ".orbivex-scratch-Ab3dE9Ab3dE9x", ".ORBIVEX-SCRATCH-AB3DE9AB3DE9", ".orbivex-scratch-Ab3_E9Ab3dE9",
        "x.orbivex-scratch-Ab3dE9Ab3dE9", ".orbivex-scratch-Ab3dE9Ab3dE9.bak"}) {
    WriteFileBytes(dir.path() + name, {5});
    kept.insert(name);
  }
  WriteFileBytes(dir.path() + "victim", {7});
  fs::create_symlink(dir.path() + "victim", dir.path() + ".orbivex-scratch-Link01Link01");
  fs::create_directory(dir.path() + ".orbivex-scratch-Fold01Fold01");
  kept.insert(".orbivex-scratch-Fold01Fold01");
  // One still at work in a running program stays.
  const FileLock lock = TakenLock(dir.path() + "Komet.dat");
  ReplacementFile live(dir.path() + "Komet.dat", 2);
  kept.insert(fs::path(live.file().path()).filename().string());

  RemoveStaleScratchFiles(dir.path());
  EXPECT_EQ(Names(dir.path()), kept);
  EXPECT_EQ(ReadFileBytes(dir.path() + "victim"), Bytes{7});
  EXPECT_EQ(ReadFileBytes(dir.path() + "Komet.dat"), (Bytes{1, 1}));
}

}  // namespace
