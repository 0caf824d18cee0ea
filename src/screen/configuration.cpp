// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/configuration.h"

CountedString<8> ElementsFileName;
CountedString<8> ObservationsFileName;
CountedString<8> DeepSkyFileName;
double UtCorrection;
double SavedUtCorrection;
CountedString<1> DisplayMode;
CountedString<1> SavedDisplayMode;
double Latitude;
double SavedLatitude;
double Longitude;
double SavedLongitude;
double AppulseDistance;
double SavedAppulseDistance;

CountedString<20> ObserverFirstName;
CountedString<20> ObserverLastName;
CountedString<25> ObserverAddressLine1;
CountedString<30> ObserverAddressLine2;
CountedString<5> ObserverCode;

ConfigRecord DefaultConfiguration() { return {"Komet", "Vds", "Objects", 0, "C", 50.0, 10.0, 5.0}; }

namespace {

double Within(ClosedRange range, double value, double fallback) {
  return value >= range.low && value <= range.high ? value : fallback;
}

}  // namespace

void UseConfiguration(const ConfigRecord& record) {
  const ConfigRecord defaults = DefaultConfiguration();
  ElementsFileName = record.elements_file_name;
  ObservationsFileName = record.observations_file_name;
  DeepSkyFileName = record.deepsky_file_name;
  UtCorrection = SavedUtCorrection = Within(kUtCorrectionRange, record.ut_correction, defaults.ut_correction);
  DisplayMode = SavedDisplayMode = record.display_mode;
  Latitude = SavedLatitude = Within(kLatitudeRange, record.latitude, defaults.latitude);
  Longitude = SavedLongitude = Within(kLongitudeRange, record.longitude, defaults.longitude);
  AppulseDistance = SavedAppulseDistance =
      Within(kAppulseDistanceRange, record.appulse_distance, defaults.appulse_distance);
}

void ResetConfiguration() {
  UseConfiguration(DefaultConfiguration());
  ObserverFirstName = ObserverLastName = ObserverAddressLine1 = "";
  ObserverAddressLine2 = "";
  ObserverCode = "";
}
