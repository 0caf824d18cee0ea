// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/state.h"

#include "screen/configuration.h"

OrbitSetup CurrentOrbit;
EphemerisRequest CurrentRequest;
std::array<EphemerisRow, kEphemerisTableRows> EphemerisTable;
std::int16_t PositionCount;
CountedString<32> ephemeris_comet_title;
std::string ephemeris_age_note;
TwilightLimits Twilight;
bool EphemerisReady;

ObservingSite ConfiguredSite() { return ObservingSite{Latitude, Longitude, UtCorrection}; }

void ResetEphemerisState() {
  CurrentOrbit = OrbitSetup{};
  CurrentRequest = EphemerisRequest{};
  EphemerisTable.fill(EphemerisRow{});
  PositionCount = 0;
  ephemeris_comet_title = "";
  ephemeris_age_note.clear();
  Twilight = TwilightLimits{};
  EphemerisReady = false;
}
