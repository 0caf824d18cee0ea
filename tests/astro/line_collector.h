// SPDX-License-Identifier: GPL-3.0-or-later
// Receives what the astronomy writes to its text sink, one entry per call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct LineCollector {
  std::vector<std::string> lines;
  void operator()(std::string_view line) { lines.emplace_back(line); }
};
