// SPDX-License-Identifier: GPL-3.0-or-later
// One writer at a time for every file the program replaces: the lock that a
// writer holds from the moment it reads the file it will replace until the
// new version stands in its place, so that two ORBIVEX programs take turns
// and neither puts back an old version over the other's work. Readers take
// no lock: a file is replaced in one step, and they see the old one or the
// new one whole.
//
// A new version is renamed into place, so the lock cannot live on the data
// file itself. It lives on a lock file beside it, named from the data file
// as it stands on disk behind any link and in lower case, since the program
// matches names whatever their case: Komet.dat and KOMET.DAT share
// ".komet.dat.orbivex-lock". The lock is the operating system's (flock):
// it goes with the program that holds it, however that program ends. The
// lock file is removed by the writer as it lets go, by a signal that ends
// it, and after a kill by the next writer of the file.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_access.h"

// How long a command waits for a file that another program is changing,
// and a screen before it says so; a change takes a fraction of a second.
inline constexpr int kCommandLockWaitMs = 5000;
inline constexpr int kScreenLockWaitMs = 1000;

enum class LockOutcome {
  kTaken,
  kBusy,         // another program held it all the while
  kUnavailable,  // no lock can be made there: the file cannot be written either
};

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // The lock of the file that a new version of `path` replaces (existing or
  // to be made; ReplacementTarget), tried until `wait_ms` have passed. A
  // program takes the lock of one file once: taking it again while holding
  // it is a fault of the program (std::logic_error), as it would wait for
  // itself.
  LockOutcome Take(std::string_view path, int wait_ms, Replace what = Replace::kFileBehindName);
  bool held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
  std::string lock_path_;
  int registration_ = -1;  // for the removal by an ending signal
};

// Whether this program holds the lock of the file that a new version of
// `path` replaces; a replacement is started only then.
bool HoldsFileLock(std::string_view path, Replace what = Replace::kFileBehindName);

// The lock file of the file that a new version of `path` replaces, as an
// absolute name; empty when none may be put there.
std::string LockFilePath(std::string_view path, Replace what = Replace::kFileBehindName);
