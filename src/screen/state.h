// The state of the user interface that every screen of the program shares,
// held for the whole run. The shell sets it up at start-up; the comments say
// who changes what afterwards. The configuration values are in
// screen/configuration.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/counted_string.h"

// The last key read by a menu, picker or prompt; the scan code replaces the
// zero byte of an extended key. ESC tells a caller that the user abandoned.
extern std::uint8_t LastKey;
// The item chosen in the last pull-down, also the Yes/No answer (1 Yes, 2 No).
extern std::int16_t MenuChoice;
// Set by every screen that overwrites the title frame, so the menu redraws it.
extern bool ScreenDirty;
// The running estimate of free bytes on the data drive (screen/disk_space.h).
extern std::int32_t FreeDiskBytes;

// Directories: DataDirectory ends in "/" and every data file is opened as
// DataDirectory + name. They are held uncut: a longer path than the old
// drive-and-folder names must still name the right files. The ephemeris
// text dialog changes StartDirectory and OutputDirectory.
extern std::string DataDirectory;
extern std::string StartDirectory;
extern std::string OutputDirectory;
// The mask of the file chooser; it keeps its value between uses.
extern CountedString<12> FileFilter;
// The database file, without extension, that the open menu works on.
extern CountedString<12> ActiveFileName;
// Set by an ephemeris run, cleared by an appulse search.
extern bool EphemerisReady;
// The record chosen in the comet picker or the observation picker.
extern std::int16_t SelectedComet;

// Every value above, and the file-name test's flags, back to its start-up
// value.
void ResetSharedState();
