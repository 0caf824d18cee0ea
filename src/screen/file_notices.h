// SPDX-License-Identifier: GPL-3.0-or-later
// The notices about a file that cannot be written: said before a dialog,
// so that nothing the user types is lost to it, or after a write that
// failed midway.
#pragma once

#include <string_view>

// False, after saying so in one line ("Error in filename " and the name),
// when the file at `path` (existing or to be made) cannot be written beside
// and put in its place: a write-protected file or folder.
bool RequireWritable(std::string_view path);
// That one line alone, for a file that cannot be written.
void ReportReadOnly(std::string_view path);
// After a write that failed midway (a full disk): the file is as it was.
void ReportWriteFailure();
