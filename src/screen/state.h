// The state that every screen of the program shares, held for the whole run.
//
// The configuration values and the observer identity live here rather than in
// the shell because every subsystem reads them; the shell loads them, and only
// the configuration screen changes them.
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
// The running estimate of free bytes on the data drive.
extern std::int32_t FreeDiskBytes;

// Directories: DataDirectory ends in "/" and every data file is opened as
// DataDirectory + name. They are held uncut: a longer path than the old
// drive-and-folder names must still name the right files.
extern std::string DataDirectory;
extern std::string StartDirectory;
extern std::string OutputDirectory;
extern CountedString<12> FileFilter;
// The database file, without extension, that the open menu works on.
extern CountedString<12> ActiveFileName;
extern bool EphemerisReady;
// The record chosen in the comet picker or the observation picker.
extern std::int16_t SelectedComet;

// Configuration values in memory, and the copies the configuration screen
// restores when its changes are not taken over.
extern CountedString<8> ElementsFileName;
extern CountedString<8> ObservationsFileName;
extern CountedString<8> DeepSkyFileName;
extern double UtCorrection;
extern double SavedUtCorrection;
extern double UtCorrectionMinutes;
extern CountedString<1> DisplayMode;
extern CountedString<1> SavedDisplayMode;
extern double Latitude;
extern double SavedLatitude;
extern double Longitude;
extern double SavedLongitude;
extern double AppulseDistance;
extern double SavedAppulseDistance;

// The observer identity; empty when none was read.
extern CountedString<20> ObserverFirstName;
extern CountedString<20> ObserverLastName;
extern CountedString<25> ObserverAddressLine1;
extern CountedString<30> ObserverAddressLine2;
extern CountedString<5> ObserverCode;

// Every value above back to its start-up value.
void ResetSharedState();
