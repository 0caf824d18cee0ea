// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every command-line companion: the build compiles this file
// once for each, with ORBIVEX_COMMAND naming its entry of kCompanions.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "commands/companions.h"
#include "commands/stop_signals.h"

namespace {

constexpr std::size_t kCompanion = CompanionIndex(ORBIVEX_COMMAND);
static_assert(kCompanion < kCompanions.size(), "ORBIVEX_COMMAND names no entry of kCompanions");

// Standard error a block at a time: an import gives a note for thousands of
// lines. The block goes out when it is full, before anything is written to
// standard output (tied to it) and at the end; standard output's own
// buffer goes first, so that on one terminal or in one file both come in
// the order they were written.
class MessageBuffer : public std::streambuf {
 public:
  MessageBuffer() { setp(block_.data(), block_.data() + block_.size()); }
  ~MessageBuffer() override { sync(); }

 protected:
  int overflow(int_type ch) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) sputc(traits_type::to_char_type(ch));
    return traits_type::not_eof(ch);
  }
  int sync() override {
    if (pptr() == pbase()) return 0;
    std::fflush(stdout);
    const char* next = pbase();
    bool written = true;
    while (next < pptr()) {
      const ssize_t n = ::write(STDERR_FILENO, next, static_cast<std::size_t>(pptr() - next));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        written = false;
        break;
      }
      next += n;
    }
    setp(block_.data(), block_.data() + block_.size());
    return written ? 0 : -1;
  }

 private:
  std::array<char, 1 << 16> block_;  // some 700 notes
};

}  // namespace

int main(int argc, char** argv) {
  MessageBuffer messages;
  std::streambuf* const unbuffered = std::cerr.rdbuf(&messages);
  std::cerr.unsetf(std::ios_base::unitbuf);
  std::cerr.tie(nullptr);
  std::cout.tie(&std::cerr);
  const int status =
      RunCompanion(kCompanions[kCompanion], std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  std::cerr.flush();
  std::cerr.rdbuf(unbuffered);
  EndAsStopSignalWould();
  return status;
}
