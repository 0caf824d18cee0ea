// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's own state: which pull-down is open, what each remembers, and
// the item chosen last. Written by the menus alone (shell/menus.h,
// shell/program.h).
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kMenuCount = 5;
inline constexpr std::int16_t kLeaveProgram = 6;

// The open pull-down: 1 Database, 2 Observations, 3 Ephemerides, 4 Tools,
// 5 EXIT; kLeaveProgram ends the menu loop.
extern std::int16_t MenuIndex;
// The item chosen in the last pull-down; kLeaveProgram after EXIT.
extern std::int16_t MenuChoice;
// For each pull-down, the item highlighted when it was last left.
extern std::array<std::int16_t, kMenuCount + 1> RememberedHighlight;

// Every global of the program back to its start-up value, for tests: each
// owner's reset in turn.
void ResetProgramState();
