// SPDX-License-Identifier: GPL-3.0-or-later
// The run-time error of the old run-time library: an input/output error
// after a successful open, which ends the program with its report
// ("Runtime error <code>: <path>").
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// Codes of the old run-time library: 2 file not found, 5 access denied,
// 100 disk read error, 101 disk write error, 103 file not open.
struct RunTimeError : std::runtime_error {
  RunTimeError(int error_code, std::string file_path)
      : std::runtime_error("Runtime error " + std::to_string(error_code) + ": " + file_path),
        code(error_code),
        path(std::move(file_path)) {}
  int code;
  std::string path;
};
