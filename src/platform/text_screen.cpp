// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_screen.h"

#include <array>

#include "platform/sound.h"

namespace {

struct ScreenState {
  std::array<Cell, kScreenColumns * kScreenRows> cells{};
  int left = 1, top = 1, right = kScreenColumns, bottom = kScreenRows;  // window, screen coordinates
  int column = 1, row = 1;                                              // cursor, screen coordinates
  std::uint8_t attr = 0x07;
  bool cursor_visible = true;
  std::uint64_t generation = 0;
};

ScreenState screen;

Cell& At(int column, int row) { return screen.cells[(row - 1) * kScreenColumns + (column - 1)]; }

void Changed() { ++screen.generation; }

void ScrollWindowUp() {
  for (int row = screen.top; row < screen.bottom; ++row)
    for (int column = screen.left; column <= screen.right; ++column) At(column, row) = At(column, row + 1);
  for (int column = screen.left; column <= screen.right; ++column) At(column, screen.bottom) = Cell{' ', screen.attr};
}

void LineFeed() {
  if (screen.row < screen.bottom) {
    ++screen.row;
  } else {
    ScrollWindowUp();
  }
}

void PutGlyph(std::uint8_t ch) {
  At(screen.column, screen.row) = Cell{ch, screen.attr};
  if (++screen.column > screen.right) {
    screen.column = screen.left;
    LineFeed();
  }
}

void PutChar(std::uint8_t ch) {
  switch (ch) {
    case 7:
      SoundBell();
      return;
    case 8:
      if (screen.column > screen.left) --screen.column;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      screen.column = screen.left;
      return;
    default:
      PutGlyph(ch);
  }
}

}  // namespace

void Window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  screen.left = x1;
  screen.top = y1;
  screen.right = x2;
  screen.bottom = y2;
  screen.column = x1;
  screen.row = y1;
  Changed();
}

void ClrScr() {
  for (int row = screen.top; row <= screen.bottom; ++row)
    for (int column = screen.left; column <= screen.right; ++column) At(column, row) = Cell{' ', screen.attr};
  screen.column = screen.left;
  screen.row = screen.top;
  Changed();
}

void ClrEol() {
  for (int column = screen.column; column <= screen.right; ++column) At(column, screen.row) = Cell{' ', screen.attr};
  Changed();
}

void GotoXY(int x, int y) {
  const int column = screen.left + x - 1;
  const int row = screen.top + y - 1;
  if (x < 1 || y < 1 || column > screen.right || row > screen.bottom) return;
  screen.column = column;
  screen.row = row;
  Changed();
}

int WhereX() { return screen.column - screen.left + 1; }
int WhereY() { return screen.row - screen.top + 1; }

void TextColor(int colour) {
  std::uint8_t attr = static_cast<std::uint8_t>((screen.attr & 0x70) | (colour & 0x0F));
  if (colour >= 16) attr |= 0x80;
  screen.attr = attr;
}

void TextBackground(int colour) {
  screen.attr = static_cast<std::uint8_t>((screen.attr & 0x8F) | ((colour & 0x07) << 4));
}

std::uint8_t TextAttr() { return screen.attr; }

void Write(std::string_view text) {
  for (char ch : text) PutChar(static_cast<std::uint8_t>(ch));
  Changed();
}

void WriteGlyphs(std::string_view text) {
  for (char ch : text) PutGlyph(static_cast<std::uint8_t>(ch));
  Changed();
}

void WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void SetCursorVisible(bool visible) {
  screen.cursor_visible = visible;
  Changed();
}

bool CursorVisible() { return screen.cursor_visible; }

const Cell& ScreenCell(int column, int row) { return At(column, row); }

std::string ScreenRowText(int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) text += static_cast<char>(At(column, row).ch);
  return text;
}

int CursorScreenColumn() { return screen.column; }
int CursorScreenRow() { return screen.row; }
std::uint64_t ScreenGeneration() { return screen.generation; }

void ResetTextScreen() {
  const std::uint64_t generation = screen.generation;
  screen = ScreenState{};
  screen.generation = generation + 1;
}
