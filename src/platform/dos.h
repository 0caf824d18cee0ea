// SPDX-License-Identifier: GPL-3.0-or-later
// The operating-system services the program was written against: directories,
// case-insensitive file names, free space, the date, directory search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

std::string CurrentDirectory();
bool ChangeDirectory(std::string_view path);

// The name on disk that `path` means when letter case is ignored, as the old
// file system did; a path that names no file comes back unchanged, so a new
// file is created with the program's own spelling.
std::string ResolveFileName(std::string_view path);
bool FileNameExists(std::string_view path);
// The folder part of a path with its trailing "/"; empty for a bare name.
std::string DirectoryPart(std::string_view path);
bool EraseFile(std::string_view path);
// Puts `from` in the place of `to` in one step, with the access rights of a
// file that stands at `to` (a link there is replaced itself and lends none),
// and makes the change durable.
bool ReplaceFile(std::string_view from, std::string_view to);

// Free bytes on the drive of `directory`, capped at the Longint maximum so a
// large disk never reads as full; -1 when the directory cannot be examined.
std::int32_t QueryFreeDiskBytes(std::string_view directory);

struct DosDate {
  std::int16_t year, month, day, day_of_week;  // day_of_week 0 = Sunday
};
DosDate SystemDate();

// Names of the files (not directories) in `directory` that match the mask with
// * and ?, ignoring case; hidden files included; sorted by name.
std::vector<std::string> FindFiles(std::string_view directory, std::string_view mask);
bool MatchesDosMask(std::string_view name, std::string_view mask);

// Test doubles take the place of the date and the free space while installed.
class DateSource {
 public:
  virtual ~DateSource() = default;
  virtual DosDate Today() = 0;
};
void InstallDateSource(DateSource* source);  // nullptr: the system clock

class FreeSpaceSource {
 public:
  virtual ~FreeSpaceSource() = default;
  virtual std::int32_t FreeDiskBytes(std::string_view directory) = 0;
};
void InstallFreeSpaceSource(FreeSpaceSource* source);  // nullptr: the file system
