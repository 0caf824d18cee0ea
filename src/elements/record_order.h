// Changes of the order or the number of records of an elements file.
//
// The new order is written into a scratch file beside the original, which
// takes the original's place in one step only when it is complete, so a
// program killed or a disk failing midway leaves the database as it was.
// Records are copied byte for byte: whatever a stored record holds, moving it
// does not change it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class RecordFile;

// An entry of an order that stands for the comet in CurrentComet rather than
// a stored record.
inline constexpr std::int32_t kCurrentComet = -1;

// Records 0 to count - 1 as they stand, for the caller to rearrange.
std::vector<std::int32_t> StoredOrder(std::int32_t count);

// One stage of the work as the progress box shows it: a title over a fresh
// bar, then `steps` progress updates counting towards `total`.
struct ProgressStage {
  int title_column;
  const char* title;
  std::int32_t steps;
  std::int32_t total;
  int pause_ms;  // after the last update, so the user sees the bar complete
};

// Makes the open `file` hold the records of `order` (old record numbers, or
// kCurrentComet) while the progress box goes through `stages`; closes it.
void RewriteElementsFile(RecordFile& file, const std::vector<std::int32_t>& order,
                         std::span<const ProgressStage> stages);

// The question on row 23 with the position picker below it: a position from 0
// to the number of records of `file`, or -1 when the user left with ESC.
std::int32_t AskTargetPosition(const RecordFile& file, std::string_view question);
