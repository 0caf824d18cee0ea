// SPDX-License-Identifier: GPL-3.0-or-later
// Standard input of the test program made a pipe that holds a text, for the
// commands that read "-".
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

// Standard input, for the time it lives, reads what was written into a pipe.
class PipedInput {
 public:
  explicit PipedInput(const std::string& text) : saved_(::dup(STDIN_FILENO)) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    EXPECT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(ends[1]);
    ::dup2(ends[0], STDIN_FILENO);
    ::close(ends[0]);
  }
  ~PipedInput() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  PipedInput(const PipedInput&) = delete;
  PipedInput& operator=(const PipedInput&) = delete;

 private:
  int saved_;
};
