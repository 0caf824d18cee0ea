// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/run_time_error.h"

TextFile::~TextFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TextFile::OpenRead(std::string_view path) {
  Close();
  path_ = ResolveFileName(path);
  // Opened without waiting, so that a pipe or a device at the name is
  // refused instead of hanging the program until something writes to it.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0 ||
      (file_ = ::fdopen(fd, "rb")) == nullptr) {
    ::close(fd);
    return false;
  }
  return true;
}

bool TextFile::OpenStandardInput() {
  Close();
  path_ = "standard input";
  // A copy of the descriptor, so that closing the file leaves standard input open.
  const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return false;
  if ((file_ = ::fdopen(fd, "rb")) == nullptr) {
    ::close(fd);
    return false;
  }
  return true;
}

void TextFile::Close() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
}

bool TextFile::ReadLine(std::string& line) {
  if (file_ == nullptr) throw RunTimeError(103, path_);
  line.clear();
  int ch = std::fgetc(file_);
  if (ch == EOF) {
    if (std::ferror(file_)) throw RunTimeError(100, path_);
    return false;
  }
  while (ch != EOF && ch != '\n' && ch != '\r') {
    line += static_cast<char>(ch);
    ch = std::fgetc(file_);
  }
  if (ch == '\r') {
    const int next = std::fgetc(file_);
    if (next != '\n' && next != EOF) std::ungetc(next, file_);
  }
  if (std::ferror(file_)) throw RunTimeError(100, path_);
  return true;
}
