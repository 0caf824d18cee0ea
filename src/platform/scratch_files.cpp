// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scratch_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <iterator>
#include <random>

#include "platform/ending_signals.h"

namespace {

// ".orbivex-scratch-" and twelve letters or digits: a hidden name of a form
// that no user picks and no name the program gives a file can take, so the
// start-up cleanup can tell its own leftovers from anything else, a user's
// "orbivex-notes.tmp" included.
constexpr std::string_view kScratchPrefix = ".orbivex-scratch-";
constexpr std::size_t kScratchLetters = 12;
constexpr std::string_view kScratchAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsScratchFileName(std::string_view name) {
  if (name.size() != kScratchPrefix.size() + kScratchLetters || !name.starts_with(kScratchPrefix)) return false;
  return name.substr(kScratchPrefix.size()).find_first_not_of(kScratchAlphabet) == std::string_view::npos;
}

std::string FreshScratchName() {
  static std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kScratchAlphabet.size() - 1);
  std::string name(kScratchPrefix);
  for (std::size_t i = 0; i < kScratchLetters; ++i) name += kScratchAlphabet[pick(generator)];
  return name;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The files made for the moment (scratch files, lock files), for a signal
// handler to remove: a slot is filled before it is marked used, and marked
// unused before it is reused.
struct MomentaryFile {
  volatile std::sig_atomic_t used;
  char path[PATH_MAX];
};
MomentaryFile files_of_the_moment[8];

// Safe inside a signal handler.
void RemoveFilesOfTheMoment() {
  for (const MomentaryFile& entry : files_of_the_moment)
    if (entry.used) ::unlink(entry.path);
}

// Locks the fresh file, which stays locked while it is in use, and makes
// sure that it still stands under its name: another program's start-up
// cleanup may have taken it in the moment before the lock.
bool LockedUnderItsName(int fd, const std::string& path) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat opened, named;
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named);
}

}  // namespace

std::optional<ScratchFile> CreateScratchFile(const std::string& folder) {
  // A name that is taken, by a file or a link, is never opened: another one
  // is drawn instead.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = folder + FreshScratchName();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return std::nullopt;
    if (!LockedUnderItsName(fd, path)) {
      ::close(fd);
      continue;
    }
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
      ::unlink(path.c_str());
      ::close(fd);
      return std::nullopt;
    }
    return ScratchFile{path, fd, copy, RemoveOnEndingSignal(path)};
  }
  return std::nullopt;
}

int RemoveOnEndingSignal(const std::string& path) {
  OnEndingSignal(RemoveFilesOfTheMoment);
  if (path.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < static_cast<int>(std::size(files_of_the_moment)); ++slot) {
    MomentaryFile& entry = files_of_the_moment[slot];
    if (entry.used) continue;
    std::memcpy(entry.path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    entry.used = 1;
    return slot;
  }
  return -1;
}

void KeepOnEndingSignal(int registration) {
  if (registration < 0) return;
  files_of_the_moment[registration].used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void RemoveStaleScratchFiles(std::string_view directory) {
  const std::string folder = directory.empty() ? std::string(".") : std::string(directory);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dir_fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsScratchFileName(entry->d_name)) continue;
    struct stat named;
    if (::fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(named.st_mode)) {
      ::unlinkat(dir_fd, entry->d_name, 0);
      continue;
    }
    if (!S_ISREG(named.st_mode)) continue;
    const int fd = ::openat(dir_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // A lock that cannot be had belongs to a program still at work.
    struct stat opened;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        ::fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
      ::unlinkat(dir_fd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}
