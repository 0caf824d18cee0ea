// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replacement_file.h"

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
// `stages`, and closes it. A damaged file's trailing partial record stays
// behind the records as it was. When the new version cannot be written (a
// full disk, a write-protected folder), the file is left as it was, the
// user is told (ReportWriteFailure) and the result is false.
bool RewriteRecordFile(RecordFile& file, const std::vector<std::int32_t>& order, std::span<const ProgressStage> stages,
                       std::span<const std::uint8_t> new_record = {});

// Record `position` of the open `file` replaced by `record`, without a
// progress box; closes the file; false as for RewriteRecordFile.
bool ReplaceRecord(RecordFile& file, std::int32_t position, std::span<const std::uint8_t> record);
// `record` goes in front of the record that stood at `position` (the record
// count: behind the last); the box counts the records that make room.
bool InsertRecord(RecordFile& file, std::int32_t position, std::span<const std::uint8_t> record);
// Record `source` goes in front of the record that stood at `target`: first
// `room_steps` updates while the records behind the target make room, then
// the old copy is closed up. A move to `source` itself changes nothing.
bool MoveRecord(RecordFile& file, std::int32_t source, std::int32_t target, std::int32_t room_steps);
// A duplicate of record `source` in front of the record that stood at
// `target`; none when the two are the same.
bool CopyRecord(RecordFile& file, std::int32_t source, std::int32_t target, std::int32_t room_steps);
// Record `victim` removed; the records behind it close up.
bool DeleteRecord(RecordFile& file, std::int32_t victim);

// A new version of the file at `path`, made by `write` in the scratch file
// beside it and put in its place in one step (`what` as ReplacementFile
// takes it). When it cannot be written (a full disk, a write-protected
// folder) the file is left as it was, the user is told (ReportWriteFailure)
// and the result is false; a failure to read another file still ends the
// program.
bool WriteBeside(const std::string& path, std::size_t record_size,
                 const std::function<void(ReplacementFile& scratch)>& write, Replace what = Replace::kFileBehindName);

// A new file at `path` holding `record` alone, written beside its name and
// put in place in one step; false, after saying so, when it cannot be.
bool CreateRecordFile(const std::string& path, std::span<const std::uint8_t> record);

// "Comet <n> will be deleted" on row 23, for any kind of record; true on
// RETURN, false on ESC.
bool ConfirmDeletion(std::int32_t record);

// The question on row 23 with the position picker below it: a position from 0
// to the number of records of `file`, or -1 when the user left with ESC.
std::int32_t AskTargetPosition(const RecordFile& file, std::string_view question);
