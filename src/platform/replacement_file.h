// SPDX-License-Identifier: GPL-3.0-or-later
// A new version of a file, written beside it and put in its place in one
// step, so that a kill, a full disk or a write error leaves the old file
// byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_access.h"
#include "platform/record_file.h"

// The new version is written in a scratch file beside the original
// (platform/scratch_files.h). Commit puts it in the original's place in one
// step; until then, and whenever the work stops short, the original stays as
// it was and the scratch file is erased again: by the destructor, by a
// signal that ends the program, or by the next start after a kill. The
// writer holds the original's lock (platform/file_lock.h) all the while.
class ReplacementFile {
 public:
  // Throws RunTimeError 5 when Start fails.
  ReplacementFile(std::string_view original_path, std::size_t record_size, Replace what = Replace::kFileBehindName);
  // Nothing made yet: Start makes the scratch file.
  explicit ReplacementFile(std::size_t record_size);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Makes the scratch file beside the file to be replaced. False, with
  // nothing made, when the name cannot be replaced (see CanReplaceFile;
  // with kWhateverIsThere only a directory at the name or an unwritable
  // folder refuses), when this program does not hold its lock, or when a
  // scratch name cannot be created.
  bool Start(std::string_view original_path, Replace what = Replace::kFileBehindName);
  RecordFile& file() { return file_; }
  // The file that Commit replaces: behind a link, the file it names.
  const std::string& original_path() const { return original_path_; }
  // The bytes after the last whole record of `original` (a damaged file's
  // partial record), appended as they stand behind what has been written.
  void CopyTrailingBytes(const RecordFile& original);
  // Every byte of `original` at the start of the new version, for records to
  // be appended behind: a trailing partial record is filled with zero bytes
  // to a whole one, so that the appended records stand where their numbers
  // say. Returns the number of records written; the position stands behind
  // them.
  std::int32_t CopyOldRecords(const RecordFile& original);
  // The original must be closed by its reader first. Throws RunTimeError
  // 101 when the new version cannot be made durable and 5 when it cannot
  // take the original's place; the scratch file is erased then and the
  // original is as it was.
  void Commit();
  // The new version given up: the scratch file is erased, the original is
  // as it was.
  void Discard();

 private:
  void AppendBytesOf(const RecordFile& source, std::int64_t first_byte);
  std::string original_path_;
  RecordFile file_;
  int lock_fd_ = -1;  // holds the scratch file's lock while it is in use
  int registration_ = -1;
};

// Whether a file that exists, or a new one at that name, can be written
// beside and put in its place: its folder is writable and an existing file
// is a regular file that is not write-protected. A symbolic link is judged
// by the file it names; a link that names nothing is refused. For the
// program's own files (kWhateverIsThere) only the folder and a directory at
// the name count, as Start judges them.
bool CanReplaceFile(std::string_view path, Replace what = Replace::kFileBehindName);
