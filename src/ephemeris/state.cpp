#include "ephemeris/state.h"

#include "screen/configuration.h"

OrbitSetup CurrentOrbit;
EphemerisRequest CurrentRequest;
std::array<EphemerisRow, kEphemerisTableRows> EphemerisTable;
std::int16_t PositionCount;
CountedString<32> ephemeris_comet_title;
TwilightLimits Twilight;
bool EphemerisReady;

ObservingSite ConfiguredSite() { return ObservingSite{Latitude, Longitude, UtCorrection}; }

void ResetEphemerisState() {
  CurrentOrbit = OrbitSetup{};
  CurrentRequest = EphemerisRequest{};
  EphemerisTable.fill(EphemerisRow{});
  PositionCount = 0;
  ephemeris_comet_title = "";
  Twilight = TwilightLimits{};
  EphemerisReady = false;
}
