// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/dos.h"
#include "platform/scratch_files.h"
#include "platform/sound.h"

namespace {

constexpr std::string_view kLockSuffix = ".orbivex-lock";
constexpr int kPollMs = 20;
// A lock file that the writer before has just removed is opened anew; so
// many turns in a row mean that something else is at work on the name.
constexpr int kMaxReopenings = 100;

// The lock files this program holds, by their open descriptors.
std::vector<int> held_locks;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool StandsUnderItsName(int fd, const std::string& path) {
  struct stat opened, named;
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named);
}

bool HeldHere(const std::string& lock_path) {
  struct stat named;
  if (::lstat(lock_path.c_str(), &named) != 0) return false;
  return std::any_of(held_locks.begin(), held_locks.end(), [&](int fd) {
    struct stat opened;
    return ::fstat(fd, &opened) == 0 && SameFile(opened, named);
  });
}

// The lock file, made when it is not there; never through a link, never a
// device or pipe planted at its name. Another user's lock file in a shared
// folder is locked for reading, which is lock enough.
int OpenLockFile(const std::string& path) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | kFlags);
  if (fd < 0) return -1;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

enum class Attempt { kLocked, kBusy };

Attempt TryLock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Attempt::kLocked;
    if (errno == EINTR) continue;
    // A file system that keeps no locks (some network ones) leaves every
    // writer to itself, as before there were locks.
    return errno == EWOULDBLOCK ? Attempt::kBusy : Attempt::kLocked;
  }
}

}  // namespace

std::string LockFilePath(std::string_view path, Replace what) {
  const std::string target = ReplacementTarget(path, what);
  if (target.empty()) return {};
  std::string folder = DirectoryPart(target);
  std::string name = target.substr(folder.size());
  // Absolute, so that a change of directory cannot misdirect the removal.
  if (!folder.starts_with('/')) {
    const std::string current = CurrentDirectory();
    folder = current + (current.ends_with('/') ? "" : "/") + folder;
  }
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return folder + "." + name + std::string(kLockSuffix);
}

bool HoldsFileLock(std::string_view path, Replace what) {
  const std::string lock_path = LockFilePath(path, what);
  return !lock_path.empty() && HeldHere(lock_path);
}

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      lock_path_(std::move(other.lock_path_)),
      registration_(std::exchange(other.registration_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    lock_path_ = std::move(other.lock_path_);
    registration_ = std::exchange(other.registration_, -1);
  }
  return *this;
}

LockOutcome FileLock::Take(std::string_view path, int wait_ms, Replace what) {
  Release();
  const std::string lock_path = LockFilePath(path, what);
  if (lock_path.empty()) return LockOutcome::kUnavailable;
  if (HeldHere(lock_path)) throw std::logic_error("the lock " + lock_path + " is taken twice");
  int waited = 0;
  for (int reopenings = 0; reopenings < kMaxReopenings;) {
    const int fd = OpenLockFile(lock_path);
    if (fd < 0) return LockOutcome::kUnavailable;
    if (TryLock(fd) == Attempt::kLocked) {
      if (StandsUnderItsName(fd, lock_path)) {
        fd_ = fd;
        lock_path_ = lock_path;
        held_locks.push_back(fd);
        registration_ = RemoveOnEndingSignal(lock_path);
        return LockOutcome::kTaken;
      }
      // The writer before removed it as it let go: a new one is made.
      ::close(fd);
      ++reopenings;
      continue;
    }
    ::close(fd);
    if (waited >= wait_ms) return LockOutcome::kBusy;
    Delay(kPollMs);
    waited += kPollMs;
  }
  return LockOutcome::kBusy;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  KeepOnEndingSignal(registration_);
  registration_ = -1;
  // Removed while still locked, so that no writer can lock it after it is
  // gone from its name without seeing so.
  if (StandsUnderItsName(fd_, lock_path_)) ::unlink(lock_path_.c_str());
  held_locks.erase(std::remove(held_locks.begin(), held_locks.end(), fd_), held_locks.end());
  ::close(fd_);
  fd_ = -1;
}
