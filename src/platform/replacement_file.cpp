// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/dos.h"
#include "platform/file_access.h"
#include "platform/file_lock.h"
#include "platform/record_file.h"
#include "platform/run_time_error.h"
#include "platform/scratch_files.h"
#include "platform/whole_transfer.h"

namespace {

// The folder of `path` as an absolute name, so that a change of directory
// cannot misdirect a handler that removes the scratch file.
std::string AbsoluteFolderOf(const std::string& path) {
  const std::string folder = DirectoryPart(path);
  if (folder.starts_with('/')) return folder;
  const std::string current = CurrentDirectory();
  return current + (current.ends_with('/') ? "" : "/") + folder;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplacementFile::ReplacementFile(std::string_view original_path, std::size_t record_size, Replace what)
    : file_(record_size) {
  if (!Start(original_path, what)) throw RunTimeError(5, ResolveFileName(original_path));
}

ReplacementFile::ReplacementFile(std::size_t record_size) : file_(record_size) {}

ReplacementFile::~ReplacementFile() { Discard(); }

bool ReplacementFile::Start(std::string_view original_path, Replace what) {
  Discard();
  original_path_ = ReplacementTarget(original_path, what);
  if (original_path_.empty() || !HoldsFileLock(original_path_, what)) return false;
  const std::optional<ScratchFile> scratch = CreateScratchFile(AbsoluteFolderOf(original_path_));
  if (!scratch) return false;
  registration_ = scratch->registration;
  lock_fd_ = scratch->lock_fd;
  file_.fd_ = scratch->fd;
  file_.path_ = scratch->path;
  file_.position_ = 0;
  return true;
}

void ReplacementFile::Discard() {
  if (lock_fd_ < 0) return;
  file_.Close();
  ::unlink(file_.path_.c_str());
  KeepOnEndingSignal(registration_);
  registration_ = -1;
  ::close(lock_fd_);
  lock_fd_ = -1;
}

void ReplacementFile::AppendBytesOf(const RecordFile& source, std::int64_t first_byte) {
  file_.Require();
  source.Require();
  struct stat info;
  if (::fstat(source.fd_, &info) != 0) throw RunTimeError(100, source.path_);
  off_t from = static_cast<off_t>(first_byte);
  if (info.st_size <= from) return;  // nothing to copy is no write
  if (!WriteAllowed(file_.path_)) throw RunTimeError(101, file_.path_);
  if (::fstat(file_.fd_, &info) != 0) throw RunTimeError(101, file_.path_);
  off_t to = info.st_size;
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::pread(source.fd_, buffer, sizeof buffer, from);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw RunTimeError(100, source.path_);
    if (n == 0) return;
    if (!WriteAll(file_.fd_, buffer, static_cast<std::size_t>(n), to)) throw RunTimeError(101, file_.path_);
    from += n;
    to += n;
  }
}

void ReplacementFile::CopyTrailingBytes(const RecordFile& original) {
  const std::int64_t whole_records = original.Size();
  AppendBytesOf(original, whole_records * static_cast<std::int64_t>(original.record_size()));
}

std::int32_t ReplacementFile::CopyOldRecords(const RecordFile& original) {
  AppendBytesOf(original, 0);
  struct stat info;
  if (::fstat(file_.fd_, &info) != 0) throw RunTimeError(101, file_.path_);
  const auto record_size = static_cast<off_t>(file_.record_size());
  const off_t partial = info.st_size % record_size;
  if (partial != 0) {
    if (!WriteAllowed(file_.path_)) throw RunTimeError(101, file_.path_);
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(record_size - partial), 0);
    if (!WriteAll(file_.fd_, zeros.data(), zeros.size(), info.st_size)) throw RunTimeError(101, file_.path_);
  }
  const auto records = static_cast<std::int32_t>((info.st_size + record_size - 1) / record_size);
  file_.Seek(records);
  return records;
}

void ReplacementFile::Commit() {
  try {
    file_.Flush();
  } catch (const RunTimeError&) {
    Discard();
    throw;
  }
  // A new file gets the rights any new file would; an old one lends its own.
  struct stat info;
  if (::lstat(original_path_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) ::fchmod(lock_fd_, NewFileMode());
  file_.Close();
  if (!ReplaceFile(file_.path_, original_path_)) {
    Discard();
    throw RunTimeError(5, original_path_);
  }
  KeepOnEndingSignal(registration_);
  registration_ = -1;
  ::close(lock_fd_);
  lock_fd_ = -1;
}

bool CanReplaceFile(std::string_view path, Replace what) { return !ReplacementTarget(path, what).empty(); }
