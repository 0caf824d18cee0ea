// Changes of the order or the number of records of a file of fixed-size
// records (elements and observations alike), with the progress box the user
// watches meanwhile, and the question for the position of a record.
//
// The new order is written into a scratch file beside the original, which
// takes the original's place in one step only when it is complete, so a
// program killed or a disk failing midway leaves the file as it was.
// Records are copied byte for byte: whatever a stored record holds, moving it
// does not change it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class RecordFile;

// An entry of an order that stands for the new record handed to the rewrite
// rather than a stored one.
inline constexpr std::int32_t kNewRecord = -1;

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
// kNewRecord for `new_record`) while the progress box goes through
// `stages`; closes it.
void RewriteRecordFile(RecordFile& file, const std::vector<std::int32_t>& order,
                       std::span<const ProgressStage> stages, std::span<const std::uint8_t> new_record = {});

// `record` goes in front of the record that stood at `position` (the record
// count: behind the last); the box counts the records that make room.
void InsertRecord(RecordFile& file, std::int32_t position, std::span<const std::uint8_t> record);
// Record `source` goes in front of the record that stood at `target`: first
// `room_steps` updates while the records behind the target make room, then
// the old copy is closed up. A move to `source` itself changes nothing.
void MoveRecord(RecordFile& file, std::int32_t source, std::int32_t target, std::int32_t room_steps);
// A duplicate of record `source` in front of the record that stood at
// `target`; none when the two are the same.
void CopyRecord(RecordFile& file, std::int32_t source, std::int32_t target, std::int32_t room_steps);
// Record `victim` removed; the records behind it close up.
void DeleteRecord(RecordFile& file, std::int32_t victim);

// The missing file `path` begun with `record` as its only record. When even
// that is not possible the user must know that the record was not stored:
// the bell and "Error in filename " on row 24, until RETURN.
void CreateWithRecord(std::string_view path, std::span<const std::uint8_t> record);

// "Comet <n> will be deleted" on row 23, for any kind of record; true on
// RETURN, false on ESC.
bool ConfirmDeletion(std::int32_t record);

// The question on row 23 with the position picker below it: a position from 0
// to the number of records of `file`, or -1 when the user left with ESC.
std::int32_t AskTargetPosition(const RecordFile& file, std::string_view question);
