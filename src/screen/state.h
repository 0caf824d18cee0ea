// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the user interface that every screen shares, held for the
// whole run. Each value says who writes it; ResetSharedState puts them all
// back for tests. The configuration values are in screen/configuration.h,
// the state of each subsystem in its own state.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/counted_string.h"

// The last key read by a menu, picker or prompt; the scan code replaces the
// zero byte of an extended key. ESC tells a caller that the user abandoned.
// Written by the key reading of screen/prompts.h; the ephemeris request
// alone sets it to "0" when it is confirmed, so that the ESC that confirmed
// it is not taken for an abandon.
extern std::uint8_t LastKey;
// Set by every screen that overwrites the title frame: the one way a screen
// asks the menu to redraw it. The shell's pull-down menu redraws it then and
// clears the flag.
extern bool ScreenDirty;
// The running estimate of free bytes on the data drive; written by
// screen/disk_space.h alone.
extern std::int32_t FreeDiskBytes;

// Directories: DataDirectory ends in "/" and every data file is opened as
// DataDirectory + name. They are held uncut: a longer path than the old
// drive-and-folder names must still name the right files. The shell's
// start-up sets all three; afterwards only the ephemeris text dialog changes
// StartDirectory and OutputDirectory.
extern std::string DataDirectory;
extern std::string StartDirectory;
extern std::string OutputDirectory;
// The mask of the file chooser; it keeps its value between uses. Written by
// the file viewer; the start-up value is "*.txt".
extern CountedString<12> FileFilter;
// The database file, without extension, that the open menu works on. Set by
// the shell's pull-down menus as they open, and by the functions that choose
// their own file (the ICQ conversion, the element exports, the file viewer).
extern CountedString<12> ActiveFileName;

// Every value above back to its start-up value.
void ResetSharedState();
