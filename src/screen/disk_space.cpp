#include "screen/disk_space.h"

#include <limits>

#include "screen/kit.h"
#include "screen/state.h"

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
