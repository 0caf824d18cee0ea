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
//
// Every change is made under the file's lock (LockForChange), to the file as
// it stands then, which another ORBIVEX program may have changed since the
// user was shown it: a change of a record the user chose is made only while
// that record still stands at its place byte for byte, as the user saw it;
// otherwise the user is told and nothing is changed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/replacement_file.h"

// The progress steps of a move or a copy while the records from the end
// down to the target make room, for a file of `count` records.
using RoomSteps = std::int32_t (*)(std::int32_t count, std::int32_t source, std::int32_t target);

// `shown` is the file as the user was shown it while choosing: still open as
// the picker read it, so that the record chosen is the one the user saw.
// Each closes it and is false, after saying why, when nothing was changed:
// the file is in use and the user gave up, the chosen record is no longer
// there, the new version cannot be written (a full disk, a write-protected
// folder).

// Record `position` replaced by `record`, without a progress box.
bool ReplaceRecord(RecordFile& shown, std::int32_t position, std::span<const std::uint8_t> record);
// Record `source` goes in front of the record that stood at `target`: first
// the steps of `room_steps` while the records behind the target make room,
// then the old copy is closed up. A move to `source` itself changes nothing.
bool MoveRecord(RecordFile& shown, std::int32_t source, std::int32_t target, RoomSteps room_steps);
// A duplicate of record `source` in front of the record that stood at
// `target`; none when the two are the same.
bool CopyRecord(RecordFile& shown, std::int32_t source, std::int32_t target, RoomSteps room_steps);
// Record `victim` removed; the records behind it close up. The last record
// of a file is never removed.
bool DeleteRecord(RecordFile& shown, std::int32_t victim);

// `record` in front of the record at `position` of the file at `path` (the
// record count: behind the last); the box counts the records that make
// room. A file that is not there is made with `record` alone, and one that
// has fewer records than `position` by now gets it behind the last, so that
// what the user typed is kept. False as above.
bool InsertRecord(const std::string& path, std::int32_t position, std::span<const std::uint8_t> record);

// A new version of the file at `path`, made by `write` in the scratch file
// beside it and put in its place in one step (`what` as ReplacementFile
// takes it), under the file's lock. When it cannot be written (a full disk,
// a write-protected folder) the file is left as it was, the user is told
// (ReportWriteFailure) and the result is false; a failure to read another
// file still ends the program.
bool WriteBeside(const std::string& path, std::size_t record_size,
                 const std::function<void(ReplacementFile& scratch)>& write, Replace what = Replace::kFileBehindName);

// "Comet <n> will be deleted" on row 23, for any kind of record; true on
// RETURN, false on ESC.
bool ConfirmDeletion(std::int32_t record);

// The question on row 23 with the position picker below it: a position from 0
// to the number of records of `file`, or -1 when the user left with ESC.
std::int32_t AskTargetPosition(const RecordFile& file, std::string_view question);
