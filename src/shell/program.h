// SPDX-License-Identifier: GPL-3.0-or-later
// The program's main sequence: start-up, the menu bar with its pull-downs,
// and the end through EXIT.
#pragma once

// Start-up in its order, up to the title frame; the menus are not yet shown.
void StartUp();
// Runs the pull-downs until EXIT is chosen.
void MenuBarLoop();
// Erases the search scratch file and leaves a clear screen.
void EndProgram();
