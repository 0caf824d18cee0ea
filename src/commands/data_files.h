// SPDX-License-Identifier: GPL-3.0-or-later
// The files of the companions: a data file opened with the user told why it
// cannot be, and a failure to read or write one said in words that name the
// file the user knows, never the scratch file beside it. Their records are
// read in blocks (ForEveryRecord, ReadEveryRecord of platform/record_file.h).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_line.h"
#include "platform/file_lock.h"
#include "platform/record_file.h"
#include "platform/run_time_error.h"
#include "platform/svg_writer.h"

// `file` opened at `path`; false after saying on `err` that there is no
// `what` of that name here, or that it cannot be read.
bool OpenCommandFile(const CommandSyntax& syntax, RecordFile& file, const std::string& path, std::string_view what,
                     std::ostream& err);

// "Komet.dat is left as it was" when the file existed, "Komet.dat is not
// created" when it did not: what a command that did not write says of it.
std::string Untouched(std::string_view shown, bool existed);

// A write of the user's file `shown` (as it stands in the folder, in UTF-8)
// that failed: "cannot write Komet.dat: the folder is write-protected;
// Komet.dat is left as it was". Like FileFailure, to be shown through
// TerminalSafe, as the name may hold anything the user typed.
std::string WriteFailure(const RunTimeError& error, std::string_view shown, bool existed);

// Any failure of a file after it was opened, for a command that could not
// go on: "cannot read Komet.dat: the disk could not be read".
std::string FileFailure(const RunTimeError& error);

// The lock of the data file at `path` that the command is about to read and
// replace (`shown` as the messages name it, `existed` whether it is there):
// nothing, after saying so on `err`, when another ORBIVEX program holds it
// for a few seconds ("Vds.dat is in use by another ORBIVEX program; nothing
// changed") or no lock can be made there, as the file cannot be written
// either ("cannot write Vds.dat: the folder is write-protected; ...").
std::optional<FileLock> LockDataFile(const CommandSyntax& syntax, std::string_view path, std::string_view shown,
                                     bool existed, std::ostream& err);

// `svg` to the file `path`, named by the user, after the scratch files that
// killed programs left in its folder are removed, under the file's lock;
// false after saying on `err` why it could not be written.
bool WritePicture(const CommandSyntax& syntax, SvgWriter&& svg, const std::string& path, std::ostream& err);
