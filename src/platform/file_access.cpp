// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos.h"

std::string WhyNotReplaceable(std::string_view path) {
  const std::string target = ResolveFileName(path);
  const std::string folder = DirectoryPart(target);
  const char* folder_name = folder.empty() ? "." : folder.c_str();
  struct stat info;
  if (::stat(folder_name, &info) != 0 || !S_ISDIR(info.st_mode)) return "there is no folder " + folder;
  if (::faccessat(AT_FDCWD, folder_name, W_OK | X_OK, AT_EACCESS) != 0) return "the folder is write-protected";
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (!S_ISREG(info.st_mode)) return "it is no ordinary file";
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return "the file is write-protected";
  }
  return "it cannot be replaced";
}
