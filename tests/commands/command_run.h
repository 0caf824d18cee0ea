// SPDX-License-Identifier: GPL-3.0-or-later
// A run of a command with what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

struct Outcome {
  int status;
  std::string out, err;
};

using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

inline Outcome RunCommand(Command command, const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = command(arguments, out, err);
  return {status, out.str(), err.str()};
}
