// SPDX-License-Identifier: GPL-3.0-or-later
// The estimate of free bytes on the data drive: what every writing operation
// takes off it before it writes, and what every deleting one gives back. The
// figures are the program's own and have always been fixed per operation,
// whatever the real size of what is written. The estimate itself,
// FreeDiskBytes, is written here alone.
#pragma once

#include <cstdint>
#include <string_view>

// At start-up: the free bytes of the drive of `directory` (-1 when it cannot
// be examined), and the disk-full panel at row 12 when there are none.
void MeasureFreeDiskBytes(std::string_view directory);
// Shows "   Disk full !! " in its panel at `row` when the estimate
// `free_bytes` is no longer positive; true then, and the caller abandons its
// operation.
bool CheckDiskFull(int row, std::int32_t free_bytes);

struct DiskEstimate {
  std::int32_t bytes;
  // A refused operation gives its bytes back; the others leave them taken.
  bool given_back_when_refused;
};

inline constexpr DiskEstimate kCometInputEstimate{204, false};
inline constexpr DiskEstimate kCometDeletionEstimate{204, false};
inline constexpr DiskEstimate kCometSearchEstimate{250, true};  // at the start and per record copied
inline constexpr DiskEstimate kObservationInputEstimate{316, false};
inline constexpr DiskEstimate kObservationDeletionEstimate{316, false};
inline constexpr DiskEstimate kObservationFileEstimate{250, true};  // per record of a new or searched file
inline constexpr DiskEstimate kConfigurationEstimate{24, false};
inline constexpr DiskEstimate kConversionEstimate{80, false};  // ICQ text and element exports
inline constexpr DiskEstimate kEphemerisTextEstimate{22000, true};
inline constexpr DiskEstimate kAppulseLineEstimate{60, false};

// Takes the estimate off FreeDiskBytes. When nothing is left, the disk-full
// panel at `row` (CheckDiskFull), the bytes given back where the estimate
// says so, and false: the caller refuses its operation.
bool ReserveDiskSpace(const DiskEstimate& estimate, int row = 15);
// What a deletion frees.
void ReleaseDiskSpace(const DiskEstimate& estimate);
