// SPDX-License-Identifier: GPL-3.0-or-later
// Panels of the screen: a window cleared in its background colour, text
// written at its places in a text colour, frames drawn in it, the cursor
// shown or hidden. Positions are (column, row) inside the current window,
// counted from 1.
#pragma once

#include <string_view>

// PC characters the screens draw with.
inline constexpr char kVerticalBar = '\xB3';
inline constexpr char kTopRight = '\xBF';
inline constexpr char kBottomLeft = '\xC0';
inline constexpr char kHorizontalBar = '\xC4';
inline constexpr char kBottomRight = '\xD9';
inline constexpr char kTopLeft = '\xDA';
inline constexpr char kFullBlock = '\xDB';
inline constexpr char kMediumShade = '\xB1';
inline constexpr char kArrowUp = '\x18';
inline constexpr char kArrowDown = '\x19';
inline constexpr char kArrowRight = '\x1A';
inline constexpr char kArrowLeft = '\x1B';

// A text colour with its background.
struct FieldColours {
  int text, background;
};

// Screen coordinates; sets the background and clears the new window.
void OpenPanel(int x1, int y1, int x2, int y2, int background);
void ResetScreenColours();
void HideCursor();
void ShowCursor();

void WriteAt(int x, int y, std::string_view text);
void SetColours(int text, int background);

void DrawVerticalLine(int x, int y, int count);
void DrawFrame(int x1, int y1, int x2, int y2);
