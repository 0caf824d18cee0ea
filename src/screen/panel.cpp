// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/panel.h"

#include <string>

#include "platform/text_screen.h"

void OpenPanel(int x1, int y1, int x2, int y2, int background) {
  Window(x1, y1, x2, y2);
  TextBackground(background);
  ClrScr();
}

void ResetScreenColours() {
  TextBackground(0);
  TextColor(7);
  ClrScr();
}

void HideCursor() { SetCursorVisible(false); }
void ShowCursor() { SetCursorVisible(true); }

void WriteAt(int x, int y, std::string_view text) {
  GotoXY(x, y);
  Write(text);
}

void SetColours(int text, int background) {
  TextColor(text);
  TextBackground(background);
}

void DrawVerticalLine(int x, int y, int count) {
  for (int row = y + 1; row <= y + count + 1; ++row) WriteAt(x, row, std::string_view(&kVerticalBar, 1));
}

void DrawFrame(int x1, int y1, int x2, int y2) {
  const std::string line(static_cast<std::size_t>(x2 - x1 > 1 ? x2 - x1 - 1 : 0), kHorizontalBar);
  WriteAt(x1, y1, std::string(1, kTopLeft) + line + kTopRight);
  WriteAt(x1, y2, std::string(1, kBottomLeft) + line + kBottomRight);
  DrawVerticalLine(x1, y1, y2 - y1 - 2);
  DrawVerticalLine(x2, y1, y2 - y1 - 2);
}
