// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>

namespace {

DateSource* installed_date = nullptr;
FreeSpaceSource* installed_free_space = nullptr;

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

void InstallDateSource(DateSource* source) { installed_date = source; }
void InstallFreeSpaceSource(FreeSpaceSource* source) { installed_free_space = source; }

std::string CurrentDirectory() {
  std::string buffer(PATH_MAX, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

bool ChangeDirectory(std::string_view path) {
  const std::string name(path);
  return !name.empty() && ::chdir(ResolveFileName(name).c_str()) == 0;
}

std::string ResolveFileName(std::string_view path) {
  std::string name(path);
  if (name.empty() || Exists(name)) return name;
  std::string directory = DirectoryPart(name);
  std::string base = name.substr(directory.size());
  if (base.empty()) return name;
  // A directory above may be misspelt in case as well.
  if (!directory.empty() && directory != "/") {
    const std::string resolved = ResolveFileName(directory.substr(0, directory.size() - 1));
    if (Exists(resolved)) directory = resolved + "/";
  }
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return name;
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, base.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return directory + (found.empty() ? base : found);
}

bool FileNameExists(std::string_view path) { return Exists(ResolveFileName(path)); }

std::string DirectoryPart(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

bool EraseFile(std::string_view path) { return std::remove(ResolveFileName(path).c_str()) == 0; }

bool ReplaceFile(std::string_view from, std::string_view to) {
  const std::string source = ResolveFileName(from);
  const std::string target = ResolveFileName(to);
  // The new content keeps the access rights the old file had.
  struct stat info;
  if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::chmod(source.c_str(), info.st_mode & 07777);
  if (std::rename(source.c_str(), target.c_str()) != 0) return false;
  // The rename itself reaches the disk only with its directory.
  const std::string directory = DirectoryPart(target);
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return true;
}

std::int32_t QueryFreeDiskBytes(std::string_view directory) {
  if (installed_free_space != nullptr) return installed_free_space->FreeDiskBytes(directory);
  struct statvfs info;
  const std::string name = directory.empty() ? std::string(".") : std::string(directory);
  if (::statvfs(name.c_str(), &info) != 0) return -1;
  const unsigned long long bytes = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  return bytes > static_cast<unsigned long long>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(bytes);
}

DosDate SystemDate() {
  if (installed_date != nullptr) return installed_date->Today();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return DosDate{static_cast<std::int16_t>(local.tm_year + 1900), static_cast<std::int16_t>(local.tm_mon + 1),
                 static_cast<std::int16_t>(local.tm_mday), static_cast<std::int16_t>(local.tm_wday)};
}

bool MatchesDosMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*") return true;
  // Backtracking over the last star keeps this linear enough for file names.
  std::size_t n = 0, m = 0, star = std::string_view::npos, resume = 0;
  const auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || same(mask[m], name[n]))) {
      ++n, ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

std::vector<std::string> FindFiles(std::string_view directory, std::string_view mask) {
  std::vector<std::string> names;
  const std::string dir_name = directory.empty() ? std::string(".") : std::string(directory);
  DIR* dir = ::opendir(dir_name.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    const std::string full = dir_name + (dir_name.back() == '/' ? "" : "/") + name;
    if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (MatchesDosMask(name, mask)) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}
