#include "screen/state.h"

#include "screen/input.h"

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
  FileExistsFlag = false;
  NameUsableFlag = false;
}
