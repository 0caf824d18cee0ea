#include "screen/disk_space.h"

#include "screen/kit.h"
#include "screen/state.h"

bool ReserveDiskSpace(const DiskEstimate& estimate, int row) {
  FreeDiskBytes -= estimate.bytes;
  if (!CheckDiskFull(row, FreeDiskBytes)) return true;
  if (estimate.given_back_when_refused) FreeDiskBytes += estimate.bytes;
  return false;
}

void ReleaseDiskSpace(const DiskEstimate& estimate) { FreeDiskBytes += estimate.bytes; }
