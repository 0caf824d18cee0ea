// Typed input and the choice of record positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class RecordFile;

// Set by FileExists: the file could be opened.
extern bool FileExistsFlag;
// Set by FileExists when the file did not exist: a file of that name can be made.
extern bool NameUsableFlag;

// The one-line field editor: a row of `width` dots (1 to 60) at (col,row) of
// the current window, in which the user types, overwrites, inserts blanks and
// moves, ending with RETURN. Every call starts empty; ESC cannot leave it.
std::string EditField(int col, int row, int width);
// The same editor in a form that the user may leave from any field: ESC
// ends the entry, and nothing is returned then.
std::optional<std::string> EditFieldOrEscape(int col, int row, int width);

// True when `name` (a full path) names a file that can be opened. Otherwise
// tells through NameUsableFlag whether it could be created; the test makes
// no file.
bool FileExists(std::string_view name);

// A position from 0 to the number of records of the open file (elements or
// observations), counted with the cursor keys on row 24; LastKey is ESC when
// the user abandoned.
std::int32_t PickRecordPosition(const RecordFile& file);
