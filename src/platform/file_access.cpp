// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos.h"

namespace {

std::string FolderName(const std::string& path) {
  const std::string folder = DirectoryPart(path);
  return folder.empty() ? std::string(".") : folder;
}

// A link at a name in a folder that everybody may write to, and that keeps
// each one's entries to their owner (the sticky bit), is followed only when
// this user or the folder's owner made it.
bool IsForeignLinkInSharedFolder(const std::string& path, const struct stat& link) {
  struct stat folder;
  if (::stat(FolderName(path).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

}  // namespace

std::string ReplacementTarget(std::string_view path, Replace what) {
  std::string target = ResolveFileName(path);
  struct stat info;
  bool exists = ::lstat(target.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return {};
  if (exists && what == Replace::kFileBehindName && S_ISLNK(info.st_mode)) {
    if (IsForeignLinkInSharedFolder(target, info)) return {};
    char* real = ::realpath(target.c_str(), nullptr);
    if (real == nullptr) return {};
    target = real;
    std::free(real);
    exists = ::lstat(target.c_str(), &info) == 0;
  }
  if (exists && S_ISDIR(info.st_mode)) return {};
  if (exists && what == Replace::kFileBehindName &&
      (!S_ISREG(info.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
    return {};
  if (::faccessat(AT_FDCWD, FolderName(target).c_str(), W_OK | X_OK, AT_EACCESS) != 0) return {};
  return target;
}

std::string WhyNotReplaceable(std::string_view path) {
  const std::string target = ResolveFileName(path);
  const std::string folder = DirectoryPart(target);
  const char* folder_name = folder.empty() ? "." : folder.c_str();
  struct stat info;
  if (::stat(folder_name, &info) != 0 || !S_ISDIR(info.st_mode)) return "there is no folder " + folder;
  if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && IsForeignLinkInSharedFolder(target, info))
    return "it is another user's link in a shared folder";
  if (::faccessat(AT_FDCWD, folder_name, W_OK | X_OK, AT_EACCESS) != 0) return "the folder is write-protected";
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (!S_ISREG(info.st_mode)) return "it is no ordinary file";
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return "the file is write-protected";
  }
  return "it cannot be replaced";
}
