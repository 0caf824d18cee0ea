// The ground of every screen test: the program's globals at their start-up
// values, a fresh data directory that is the current one, a silent speaker.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/test_doubles.h"
#include "platform/text_screen.h"
#include "screen/state.h"
#include "shell/state.h"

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
  static bool HasColours(int column, int row, int text, int background) {
    const Cell& cell = ScreenCell(column, row);
    return cell.Foreground() == (text & 15) && cell.Background() == (background & 7);
  }

  ScratchDirectory dir;
  SoundRecorder sound;
};
