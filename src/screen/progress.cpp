// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/progress.h"

#include <string_view>

#include "platform/pascal_text.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/panel.h"

namespace {

constexpr int kProgressCells = 37;

}  // namespace

void ShowProgress(int x1, int y1, int x2, int y2, int total, int done, int colour) {
  TextColor(colour);
  HideCursor();
  DrawFrame(x1, y1, x2, y2);
  const int percent = ProgressPercent(total, done);
  WriteAt(x1 + 18, y1 - 1, FormatInt(percent, 3) + " %");
  WriteLn();
  const int bar = percent * kProgressCells / 100;
  TextColor(Colours.ProgressBarColour);
  for (int i = 0; i <= bar; ++i) WriteAt(x1 + i + 1, y2 - 1, std::string_view(&kFullBlock, 1));
}

int ProgressPercent(int total, int done) {
  return static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total < 1 ? 1 : total));
}
