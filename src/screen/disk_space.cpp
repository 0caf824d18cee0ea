// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/disk_space.h"

#include <limits>

#include "platform/dos.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"

void MeasureFreeDiskBytes(std::string_view directory) {
  FreeDiskBytes = QueryFreeDiskBytes(directory);
  CheckDiskFull(12, FreeDiskBytes);
}

bool CheckDiskFull(int row, std::int32_t free_bytes) {
  if (free_bytes > 0) return false;
  OpenPanel(15, row, 60, row + 3, Colours.BoxBackground);
  TextColor(Colours.ValueText);
  WriteAt(10, 2, "   Disk full !! ");
  WaitForReturn(10, 4);
  return true;
}

bool ReserveDiskSpace(const DiskEstimate& estimate, int row) {
  FreeDiskBytes -= estimate.bytes;
  if (!CheckDiskFull(row, FreeDiskBytes)) return true;
  if (estimate.given_back_when_refused) ReleaseDiskSpace(estimate);
  return false;
}

void ReleaseDiskSpace(const DiskEstimate& estimate) {
  // A large disk starts at the Longint maximum; what a deletion gives back
  // must not carry it round to a full disk.
  FreeDiskBytes = FreeDiskBytes > std::numeric_limits<std::int32_t>::max() - estimate.bytes
                      ? std::numeric_limits<std::int32_t>::max()
                      : FreeDiskBytes + estimate.bytes;
}
