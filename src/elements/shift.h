// SPDX-License-Identifier: GPL-3.0-or-later
// Moving a record of an elements file to another position.
#pragma once

#include <cstdint>

class RecordFile;

// Moves record `source` of the open `file` in front of the record that stood
// at `target` (the record count: behind the last), showing the progress box,
// and closes the file. A move to `source` or `source` + 1 keeps the order.
void ShiftCometRecords(RecordFile& file, std::int32_t target, std::int32_t source);
