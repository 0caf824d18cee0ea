// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "platform/dos.h"
#include "platform/run_time_error.h"

namespace {

constexpr std::size_t kBlockBytes = 1 << 16;

}  // namespace

TextFile::~TextFile() { Close(); }

bool TextFile::OpenRead(std::string_view path) {
  Close();
  path_ = ResolveFileName(path);
  // Opened without waiting, so that a pipe or a device at the name is
  // refused instead of hanging the program until something writes to it.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool TextFile::OpenStandardInput() {
  Close();
  path_ = "standard input";
  // A copy of the descriptor, so that closing the file leaves standard input open.
  fd_ = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  return fd_ >= 0;
}

void TextFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  begin_ = end_ = 0;
  at_end_ = false;
}

bool TextFile::Refill() {
  if (at_end_) return false;
  block_.resize(kBlockBytes);
  // A read that a signal breaks off is an error too: the commands that stop
  // on a signal take their signals without restarting a read.
  const ssize_t n = ::read(fd_, block_.data(), block_.size());
  if (n < 0) throw RunTimeError(100, path_);
  begin_ = 0;
  end_ = static_cast<std::size_t>(n);
  next_lf_ = next_cr_ = std::string_view::npos;
  at_end_ = n == 0;
  return !at_end_;
}

std::size_t TextFile::Next(char c, std::size_t& found) const {
  if (found == std::string_view::npos || found < begin_) {
    found = std::string_view(block_.data(), end_).find(c, begin_);
    if (found == std::string_view::npos) found = end_;
  }
  return found;
}

bool TextFile::ReadLine(std::string& line) {
  if (fd_ < 0) throw RunTimeError(103, path_);
  line.clear();
  if (begin_ == end_ && !Refill()) return false;
  for (;;) {
    const std::size_t stop = std::min(Next('\n', next_lf_), Next('\r', next_cr_));
    line.append(block_.data() + begin_, stop - begin_);
    begin_ = stop;
    if (stop < end_) break;
    if (!Refill()) return true;  // the last line, without an end
  }
  const char ending = block_[begin_++];
  // A CR is followed by the LF of a CR LF, perhaps in the next block.
  if (ending == '\r' && (begin_ < end_ || Refill()) && block_[begin_] == '\n') ++begin_;
  return true;
}
