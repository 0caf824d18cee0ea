// SPDX-License-Identifier: GPL-3.0-or-later
// Typed input and the choice of record positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class RecordFile;

// The one-line field editor: a row of `width` dots (1 to 60) at (col,row) of
// the current window, in which the user types, overwrites, inserts blanks and
// moves, ending with RETURN. Every call starts empty; ESC cannot leave it.
std::string EditField(int col, int row, int width);
// The same editor in a form that the user may leave from any field: ESC
// ends the entry, and nothing is returned then.
std::optional<std::string> EditFieldOrEscape(int col, int row, int width);

// What FileExists finds at a name: a file that can be opened, or none and
// then whether a file of that name could be made.
enum class FileTest { kExists, kNameUsable, kNameUnusable };
// The test of `name` (a full path); it makes no file.
FileTest FileExists(std::string_view name);

// A position from 0 to the number of records of the open file (elements or
// observations), counted with the cursor keys on row 24; LastKey is ESC when
// the user abandoned.
std::int32_t PickRecordPosition(const RecordFile& file);
