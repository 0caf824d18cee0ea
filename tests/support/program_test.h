// SPDX-License-Identifier: GPL-3.0-or-later
// The ground of every screen test: the program's globals at their start-up
// values, a fresh data directory that is the current one, a silent speaker.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/test_doubles.h"
#include "platform/text_screen.h"
#include "screen/configuration.h"
#include "screen/state.h"
#include "shell/state.h"

// The whole 80 x 25 screen as 25 lines of text, each cut after its last
// non-blank character, so that a test can set a screen beside the picture
// it expects. Box characters stay as their code-page-437 bytes.
inline std::string ScreenPicture() {
  std::string picture;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string line = ScreenRowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    picture += line + "\n";
  }
  return picture;
}

// The expected picture as a test writes it: lines joined by "\n", the rows
// below the last one written being blank. Blanks at the end of a line, which
// the screen picture cannot show, are dropped, so that texts can be given
// with the blanks they are quoted with.
inline std::string Picture(std::initializer_list<std::string_view> lines) {
  std::string picture;
  int rows = 0;
  for (std::string_view line : lines) {
    line = line.substr(0, line.find_last_not_of(' ') + 1);
    picture += std::string(line) + "\n";
    ++rows;
  }
  for (; rows < kScreenRows; ++rows) picture += "\n";
  return picture;
}

// A line of a picture with each text starting at its column (counted from
// 1), as a layout table places them; a later text covers an earlier one.
inline std::string Placed(std::initializer_list<std::pair<int, std::string_view>> texts) {
  std::string line;
  for (const auto& [column, text] : texts) {
    const std::size_t from = static_cast<std::size_t>(column - 1);
    if (line.size() < from + text.size()) line.resize(from + text.size(), ' ');
    line.replace(from, text.size(), text);
  }
  return line;
}

// The PC's sixteen text colours by name, for the colours a screen must show;
// a test names them rather than the colour roles the code draws with.
enum PcColour {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGray,
  kDarkGray,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite
};

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    ResetProgramState();
    DataDirectory = OutputDirectory = StartDirectory = dir.path();
  }

  // Text of a screen row, columns `from` to `from + length - 1`.
  static std::string Text(int row, int from = 1, int length = kScreenColumns) {
    return ScreenRowText(row).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(length));
  }
  // The screen text at (column,row) as long as `expected`.
  static std::string At(int column, int row, std::string_view expected) {
    return Text(row, column, static_cast<int>(expected.size()));
  }
  // Whether the screen shows `expected` at (column,row); a failure names what
  // stands there instead.
  static ::testing::AssertionResult Shows(int column, int row, std::string_view expected) {
    const std::string found = At(column, row, expected);
    if (found == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << column << "," << row << ") shows \"" << found << "\", not \""
                                         << expected << "\"";
  }
  static bool HasColours(int column, int row, int text, int background) {
    const Cell& cell = ScreenCell(column, row);
    return cell.Foreground() == (text & 15) && cell.Background() == (background & 7);
  }

  ScratchDirectory dir;
  SoundRecorder sound;
};
