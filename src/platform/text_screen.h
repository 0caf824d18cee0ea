// SPDX-License-Identifier: GPL-3.0-or-later
// The PC text screen as a model: 80 x 25 cells of a code-page-437 byte and an
// attribute, one current window with its cursor, one current attribute.
// Every screen of the program writes here; the terminal presents it, and tests
// read it back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// Attribute byte as on the PC: bits 0-3 text colour, 4-6 background, 7 blink.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  int Foreground() const { return attr & 0x0F; }
  int Background() const { return (attr >> 4) & 0x07; }
  bool Blinking() const { return (attr & 0x80) != 0; }
};

// Window corners in screen coordinates, 1-based; an impossible window is ignored.
// The cursor goes to the window's top-left corner.
void Window(int x1, int y1, int x2, int y2);
// Blanks in the current attribute over the whole window; cursor to (1,1).
void ClrScr();
// Blanks from the cursor to the window's right edge; the cursor stays.
void ClrEol();
// Window-relative; a place outside the window is ignored.
void GotoXY(int x, int y);
int WhereX();
int WhereY();

// A colour of 16 or more is shown as colour mod 16, blinking; the background
// is kept.
void TextColor(int colour);
// Only colour mod 8 is used; text colour and blinking are kept.
void TextBackground(int colour);
std::uint8_t TextAttr();

// Writes at the cursor: wraps at the window's right edge and scrolls the window
// at its bottom. CR, LF, backspace and bell act as on the PC; every other byte
// is a character.
void Write(std::string_view text);
void WriteLn(std::string_view text = {});
// Every byte as its character, CR, LF, backspace and bell included: a stored
// text, whatever a damaged record holds, never moves the cursor or rings.
void WriteGlyphs(std::string_view text);

void SetCursorVisible(bool visible);
bool CursorVisible();

// Screen coordinates, 1-based.
const Cell& ScreenCell(int column, int row);
std::string ScreenRowText(int row);
int CursorScreenColumn();
int CursorScreenRow();
// Grows with every change, so a presenter can skip an unchanged screen.
std::uint64_t ScreenGeneration();

// Whole screen blank in light grey on black, full-screen window, cursor on.
void ResetTextScreen();
