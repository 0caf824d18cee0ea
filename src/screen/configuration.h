// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration and the observer identity as the program holds them in
// memory for the whole run. The shell reads them from their files at start-up
// and only the configuration screen changes the configuration; every
// subsystem reads them, so they live here, below all of them.
#pragma once

#include "platform/counted_string.h"

// The 53-byte record of "Orbivex.cfg".
struct ConfigRecord {
  CountedString<8> elements_file_name;
  CountedString<8> observations_file_name;
  CountedString<8> deepsky_file_name;
  double ut_correction;  // hours, UT = clock time + correction
  CountedString<1> display_mode;
  double latitude;          // degrees, north positive, south negative
  double longitude;         // degrees, positive to the west
  double appulse_distance;  // degrees
};

// What a program without a configuration file works with.
ConfigRecord DefaultConfiguration();

// The ranges the configuration screen accepts.
struct ClosedRange {
  double low, high;
};
inline constexpr ClosedRange kUtCorrectionRange{-12, 12};
inline constexpr ClosedRange kLatitudeRange{-90, 90};
inline constexpr ClosedRange kLongitudeRange{-180, 180};
inline constexpr ClosedRange kAppulseDistanceRange{0, 20};

// The values in force, and the copies the configuration screen restores when
// its changes are not taken over. UseConfiguration and the configuration
// screen write them; besides, the seek functions and " Create New File " make
// the file they wrote the active elements or observation file.
extern CountedString<8> ElementsFileName;
extern CountedString<8> ObservationsFileName;
extern CountedString<8> DeepSkyFileName;
extern double UtCorrection;
extern double SavedUtCorrection;
extern CountedString<1> DisplayMode;
extern CountedString<1> SavedDisplayMode;
extern double Latitude;
extern double SavedLatitude;
extern double Longitude;
extern double SavedLongitude;
extern double AppulseDistance;
extern double SavedAppulseDistance;

// The record's values in force, and as the saved copies. A number outside
// its range (a damaged file) is taken as its default, so that every screen
// can show it in its field.
void UseConfiguration(const ConfigRecord& record);

// The observer identity; empty when none was read. Written by the shell's
// start-up (LoadObserverIdentity) alone.
extern CountedString<20> ObserverFirstName;
extern CountedString<20> ObserverLastName;
extern CountedString<25> ObserverAddressLine1;
extern CountedString<30> ObserverAddressLine2;
extern CountedString<5> ObserverCode;

// The default configuration in force and no observer identity.
void ResetConfiguration();
