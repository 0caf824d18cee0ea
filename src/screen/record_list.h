// SPDX-License-Identifier: GPL-3.0-or-later
// The paged list from which the user chooses one record of a file of
// fixed-size records: the comet picker and the observation picker are this
// list with their own line. Pages of 21 records on rows 1 to 21, the key hint
// on row 23.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class RecordFile;

struct RecordListLines {
  // Writes the line of `record` at the cursor and ends it.
  std::function<void(std::int32_t record)> write_line;
  // Called after the key hint whenever a page is drawn; may be empty.
  std::function<void()> write_footer;
};

// The record chosen with RETURN, or nothing when the user left with ESC
// (LastKey is then ESC).
// An empty file offers nothing to choose: RETURN only sounds the bell.
std::optional<std::int32_t> ChooseRecord(const RecordFile& file, const RecordListLines& lines);
