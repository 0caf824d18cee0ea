// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/state.h"

std::uint8_t LastKey;
bool ScreenDirty;
std::int32_t FreeDiskBytes;
std::string DataDirectory;
std::string StartDirectory;
std::string OutputDirectory;
CountedString<12> FileFilter;
CountedString<12> ActiveFileName;

void ResetSharedState() {
  LastKey = 0;
  ScreenDirty = false;
  FreeDiskBytes = 0;
  DataDirectory.clear();
  StartDirectory.clear();
  OutputDirectory.clear();
  FileFilter = "*.txt";
  ActiveFileName = "";
}
