// SPDX-License-Identifier: GPL-3.0-or-later
// The notices about a file that cannot be written: said before a dialog,
// so that nothing the user types is lost to it, or after a write that
// failed midway; and the lock of a file that the user has asked to change,
// with the question a file in use by another ORBIVEX program asks.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/file_lock.h"

// False, after saying so in one line ("Error in filename " and the name),
// when the file at `path` (existing or to be made) cannot be written beside
// and put in its place: a write-protected file or folder.
bool RequireWritable(std::string_view path);
// That one line alone, for a file that cannot be written.
void ReportReadOnly(std::string_view path);
// After a write that failed midway (a full disk): the file is as it was.
void ReportWriteFailure();

// The lock of the file at `path` for a change the user has asked for, taken
// once every answer is in, as no lock is held while a key is awaited. While
// another ORBIVEX program holds it, the screen says " Vds.dat is in use by
// another ORBIVEX program " and offers to try again, so that the observation
// or the change in hand is kept until the user gives up. Nothing when the
// user gave up, or when no lock can be made there (said as a write that
// failed).
std::optional<FileLock> LockForChange(std::string_view path, Replace what = Replace::kFileBehindName);
// `write` run under the lock of the file at `path` (LockForChange); when it
// fails (false: a full disk, a write-protected folder), the user is told once
// the lock is let go. True when the file was written.
bool WriteUnderLock(std::string_view path, const std::function<bool()>& write, Replace what = Replace::kFileBehindName);
// The record the user chose is no longer the one at its place (another
// program changed the file since it was shown): nothing is changed.
void ReportFileChanged(std::string_view path);
