// SPDX-License-Identifier: GPL-3.0-or-later
// The title frame that stands above and below every pull-down menu: the
// title, the menu bar and the options line.
#pragma once

// The title, the menu bar and the options line, in the colour scheme in force.
void DrawTitleFrame();
// The menu bar on row 6 alone.
void DrawMenuBar();
// The key hints on row 25 alone.
void DrawOptionsLine();
