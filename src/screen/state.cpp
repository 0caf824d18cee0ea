#include "screen/state.h"

std::uint8_t LastKey;
std::int16_t MenuChoice;
bool ScreenDirty;
std::int32_t FreeDiskBytes;
std::string DataDirectory;
std::string StartDirectory;
std::string OutputDirectory;
CountedString<12> FileFilter;
CountedString<12> ActiveFileName;
bool EphemerisReady;
std::int16_t SelectedComet;

CountedString<8> ElementsFileName;
CountedString<8> ObservationsFileName;
CountedString<8> DeepSkyFileName;
double UtCorrection;
double SavedUtCorrection;
double UtCorrectionMinutes;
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

void ResetSharedState() {
  LastKey = 0;
  MenuChoice = 0;
  ScreenDirty = false;
  FreeDiskBytes = 0;
  DataDirectory.clear();
  StartDirectory.clear();
  OutputDirectory.clear();
  FileFilter = "*.txt";
  ActiveFileName = "";
  EphemerisReady = false;
  SelectedComet = 0;
  ElementsFileName = "Komet";
  ObservationsFileName = "Vds";
  DeepSkyFileName = "Objects";
  UtCorrection = SavedUtCorrection = UtCorrectionMinutes = 0;
  DisplayMode = SavedDisplayMode = "C";
  Latitude = SavedLatitude = 50.0;
  Longitude = SavedLongitude = 10.0;
  AppulseDistance = SavedAppulseDistance = 5.0;
  ObserverFirstName = ObserverLastName = ObserverAddressLine1 = "";
  ObserverAddressLine2 = "";
  ObserverCode = "";
}
