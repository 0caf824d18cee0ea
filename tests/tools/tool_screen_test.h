// SPDX-License-Identifier: GPL-3.0-or-later
// The ground of the Tools screen tests: the program at its start-up values,
// text files made and read back, and expected screen rows composed from
// the texts of a layout at their columns.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/program_test.h"

// One screen row with each text at its screen column (1-based), blanks
// between, cut after the last text as ScreenPicture cuts it.
inline std::string Row(std::initializer_list<std::pair<int, std::string_view>> texts) {
  std::string row;
  for (const auto& [column, text] : texts) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (row.size() < at + text.size()) row.resize(at + text.size(), ' ');
    row.replace(at, text.size(), text);
  }
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// The text of a file of these lines, each ended by CR LF.
inline std::string DosText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class ToolScreenTest : public ProgramTest {
 protected:
  ToolScreenTest() { FreeDiskBytes = 100000; }

  std::string PathOf(std::string_view name) const { return dir.path() + std::string(name); }

  void WriteText(std::string_view name, const std::vector<std::string>& lines) const {
    const std::string text = DosText(lines);
    WriteFileBytes(PathOf(name), {text.begin(), text.end()});
  }
  std::string ReadText(std::string_view name) const {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(PathOf(name));
    return {bytes.begin(), bytes.end()};
  }
};
