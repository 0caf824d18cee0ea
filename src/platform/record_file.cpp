// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/run_time_error.h"
#include "platform/whole_transfer.h"

RecordFile::RecordFile(std::size_t record_size) : record_size_(record_size) {}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool RecordFile::Open(std::string_view path) {
  Close();
  path_ = ResolveFileName(path);
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ >= 0) {
    struct stat info;
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) Close();
  }
  // A file reached through a symbolic link is known by its real place, so
  // that a new version made beside it replaces the file, not the link.
  struct stat link;
  if (fd_ >= 0 && ::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* real = ::realpath(path_.c_str(), nullptr)) {
      path_ = real;
      std::free(real);
    }
  }
  position_ = 0;
  return fd_ >= 0;
}

bool RecordFile::Create(std::string_view path) {
  Close();
  path_ = ResolveFileName(path);
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  position_ = 0;
  return fd_ >= 0;
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RecordFile::Require() const {
  if (fd_ < 0) throw RunTimeError(103, path_);
}

void RecordFile::Seek(std::int32_t record) {
  Require();
  if (record < 0) throw RunTimeError(100, path_);
  position_ = record;
}

std::int32_t RecordFile::Size() const {
  Require();
  struct stat info;
  if (::fstat(fd_, &info) != 0) throw RunTimeError(100, path_);
  return static_cast<std::int32_t>(static_cast<std::size_t>(info.st_size) / record_size_);
}

void RecordFile::Read(std::uint8_t* record) { ReadBlock(record, 1); }

void RecordFile::Write(const std::uint8_t* record) { WriteBlock(record, 1); }

void RecordFile::ReadBlock(std::uint8_t* records, std::int32_t count) {
  Require();
  if (count < 0) throw RunTimeError(100, path_);
  const off_t offset = static_cast<off_t>(position_) * static_cast<off_t>(record_size_);
  if (!ReadAll(fd_, records, record_size_ * static_cast<std::size_t>(count), offset)) throw RunTimeError(100, path_);
  position_ += count;
}

void RecordFile::WriteBlock(const std::uint8_t* records, std::int32_t count) {
  Require();
  if (!WriteAllowed(path_) || count < 0) throw RunTimeError(101, path_);
  const off_t offset = static_cast<off_t>(position_) * static_cast<off_t>(record_size_);
  if (!WriteAll(fd_, records, record_size_ * static_cast<std::size_t>(count), offset))
    throw RunTimeError(errno == EBADF ? 5 : 101, path_);
  position_ += count;
}

void RecordFile::Truncate() {
  Require();
  if (::ftruncate(fd_, static_cast<off_t>(position_) * static_cast<off_t>(record_size_)) != 0)
    throw RunTimeError(101, path_);
}

void RecordFile::Flush() {
  Require();
  if (::fsync(fd_) != 0) throw RunTimeError(101, path_);
}

std::string DataFilePath(std::string_view directory, std::string_view name) {
  return std::string(directory) + std::string(name) + ".dat";
}
