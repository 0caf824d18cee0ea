// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that lets one writer at a time change a file: where it lives, who
// shares it, how long a writer waits for it, and that writers in two
// processes that take it never lose each other's work.
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "platform/test_doubles.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

TEST(FileLock, LivesBesideTheFileUnderItsNameInLowerCaseAndGoesWithTheLastWriter) {
  ScratchDirectory dir;
  fs::create_directory(dir.path() + "real");
  WriteFileBytes(dir.path() + "real/Komet.dat", {1, 1});
  fs::create_symlink(dir.path() + "real/Komet.dat", dir.path() + "Linked.dat");
  // Whatever the case asked for and whichever link leads to it, one file
  // has one lock.
  for (const char* name : {"real/KOMET.DAT", "real/komet.dat", "Linked.dat"})
    EXPECT_EQ(LockFilePath(dir.path() + name), dir.path() + "real/.komet.dat.orbivex-lock") << name;
  // The program's own Temp.Dat is locked by its name, not through a link.
  EXPECT_EQ(LockFilePath(dir.path() + "Linked.dat", Replace::kWhateverIsThere),
            dir.path() + ".linked.dat.orbivex-lock");
  {
    FileLock lock;
    ASSERT_EQ(lock.Take(dir.path() + "Linked.dat", 0), LockOutcome::kTaken);
    EXPECT_TRUE(HoldsFileLock(dir.path() + "real/KOMET.DAT"));
    EXPECT_FALSE(HoldsFileLock(dir.path() + "real/Other.dat"));
    EXPECT_EQ(Names(dir.path() + "real"), (std::set<std::string>{".komet.dat.orbivex-lock", "Komet.dat"}));
    // Taking it again would wait for itself.
    FileLock again;
    EXPECT_THROW(again.Take(dir.path() + "real/komet.dat", 0), std::logic_error);
  }
  EXPECT_FALSE(HoldsFileLock(dir.path() + "real/Komet.dat"));
  EXPECT_EQ(Names(dir.path() + "real"), std::set<std::string>{"Komet.dat"});
}

TEST(FileLock, AWriterWaitsForAnotherAsLongAsItIsToldAndNoLonger) {
  ScratchDirectory dir;
  SoundRecorder clock;  // the pauses of the wait, counted
  LockHeldElsewhere other(dir.path() + "Vds.dat");
  FileLock lock;
  EXPECT_EQ(lock.Take(dir.path() + "VDS.DAT", 3000), LockOutcome::kBusy);
  EXPECT_EQ(clock.paused_ms, 3000);
  EXPECT_FALSE(lock.held());
  other.Release();
  clock.paused_ms = 0;
  EXPECT_EQ(lock.Take(dir.path() + "Vds.dat", 3000), LockOutcome::kTaken);
  EXPECT_EQ(clock.paused_ms, 0);
  // Where no file can be made, no lock can be either.
  FileLock nowhere;
  EXPECT_EQ(nowhere.Take(dir.path() + "no/such/Vds.dat", 0), LockOutcome::kUnavailable);
  fs::create_directory(dir.path() + "Folder.dat");
  EXPECT_EQ(nowhere.Take(dir.path() + "Folder.dat", 0), LockOutcome::kUnavailable);
}

TEST(FileLock, NoNewVersionIsBegunWithoutIt) {
  ScratchDirectory dir;
  WriteFileBytes(dir.path() + "Komet.dat", {1, 1});
  ReplacementFile unlocked(2);
  EXPECT_FALSE(unlocked.Start(dir.path() + "Komet.dat"));
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"Komet.dat"});
  const FileLock lock = TakenLock(dir.path() + "Komet.dat");
  EXPECT_TRUE(unlocked.Start(dir.path() + "Komet.dat"));
}

// A child that takes the lock, says so, and is then killed: the lock goes
// with it, and its lock file is taken over.
TEST(FileLock, AKilledHoldersLockIsFreeAgain) {
  ScratchDirectory dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    FileLock lock;
    if (lock.Take(dir.path() + "Vds.dat", 0) != LockOutcome::kTaken || ::write(ready[1], "r", 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  FileLock lock;
  EXPECT_EQ(lock.Take(dir.path() + "Vds.dat", 0), LockOutcome::kBusy);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(lock.Take(dir.path() + "Vds.dat", 0), LockOutcome::kTaken);
  lock.Release();
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{});
  ::close(ready[0]);
  ::close(ready[1]);
}

// Reads the count kept in the file, and puts the next one in its place, as
// every writer reads and replaces a file.
void CountOnce(const std::string& path) {
  FileLock lock;
  if (lock.Take(path, kCommandLockWaitMs) != LockOutcome::kTaken) ::_exit(2);
  std::uint8_t count[2] = {0, 0};
  RecordFile old(2);
  if (old.Open(path) && old.Size() == 1) old.Read(count);
  old.Close();
  const int next = count[0] + 256 * count[1] + 1;
  count[0] = static_cast<std::uint8_t>(next % 256);
  count[1] = static_cast<std::uint8_t>(next / 256);
  ReplacementFile replacement(path, 2);
  replacement.file().Write(count);
  replacement.Commit();
}

TEST(FileLock, WritersInTwoProcessesTakeTurnsAndLoseNoWork) {
  ScratchDirectory dir;
  const std::string path = dir.path() + "Count.dat";
  constexpr int kRounds = 40;
  pid_t children[2];
  for (pid_t& child : children) {
    child = ::fork();
    if (child == 0) {
      for (int round = 0; round < kRounds; ++round) CountOnce(path);
      ::_exit(0);
    }
  }
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<std::uint8_t> count = ReadFileBytes(path);
  ASSERT_EQ(count.size(), 2u);
  EXPECT_EQ(count[0] + 256 * count[1], 2 * kRounds);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"Count.dat"});
}

}  // namespace
