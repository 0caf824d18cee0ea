// SPDX-License-Identifier: GPL-3.0-or-later
// The files of the companions: a data file opened with the user told why it
// cannot be, every record of it read in blocks, and a failure to read or
// write one said in words that name the file the user knows, never the
// scratch file beside it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/command_line.h"
#include "platform/file_lock.h"
#include "platform/record_file.h"
#include "platform/run_time_error.h"
#include "platform/svg_writer.h"

// `file` opened at `path`; false after saying on `err` that there is no
// `what` of that name here, or that it cannot be read.
bool OpenCommandFile(const CommandSyntax& syntax, RecordFile& file, const std::string& path, std::string_view what,
                     std::ostream& err);

// Every whole record of `file`, decoded, to `take(n, record)` one after the
// other, n counted from 0; read in blocks of many records, as the database
// screens read a large file, not with one transfer a record.
template <typename Bytes, typename Record, typename Take>
void ForEveryRecord(RecordFile& file, Record (*decode)(const Bytes&), Take take) {
  constexpr std::int32_t kBlockRecords = 1024;
  const std::int32_t count = file.Size();
  std::vector<std::uint8_t> block(static_cast<std::size_t>(kBlockRecords) * file.record_size());
  file.Seek(0);
  for (std::int32_t first = 0; first < count; first += kBlockRecords) {
    const std::int32_t in_block = std::min(kBlockRecords, count - first);
    file.ReadBlock(block.data(), in_block);
    for (std::int32_t n = 0; n < in_block; ++n) {
      Bytes bytes;
      std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(n) * static_cast<std::ptrdiff_t>(bytes.size()),
                  bytes.size(), bytes.begin());
      take(static_cast<std::size_t>(first + n), decode(bytes));
    }
  }
}

// Every whole record of `file`, decoded.
template <typename Bytes, typename Record>
std::vector<Record> ReadEveryRecord(RecordFile& file, Record (*decode)(const Bytes&)) {
  std::vector<Record> records;
  records.reserve(static_cast<std::size_t>(file.Size()));
  ForEveryRecord(file, decode, [&](std::size_t, Record record) { records.push_back(std::move(record)); });
  return records;
}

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
