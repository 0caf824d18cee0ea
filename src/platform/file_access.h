// SPDX-License-Identifier: GPL-3.0-or-later
// Which file a new version of a name replaces, and why a file cannot be
// written, in words for the user, found out from the file system: a
// write-protected folder or file, a folder at the name, a folder that does
// not exist, another user's link in a shared folder.
#pragma once

#include <string>
#include <string_view>

// What stands at the name that a new version is to replace.
enum class Replace {
  // A user's file: behind a symbolic link the file it names is replaced and
  // the link stays; a write-protected file is refused, as writing in place
  // would be.
  kFileBehindName,
  // The program's own file (Temp.Dat): whatever stands at the name gives
  // way, a link itself rather than its target.
  kWhateverIsThere,
};

// The file that a new version of `path` replaces, as it stands on disk
// whatever its letter case: behind a link the file it names. Empty when none
// may be put there: the folder is not writable, a folder or (for a user's
// file) anything but a writable regular file stands at the name, or the
// link names nothing. In a shared folder (sticky and writable for all, as
// /tmp) a link is followed only when it belongs to this user or to the
// folder's owner, as the kernel follows links there, so that another user
// cannot plant one at a name that this program is about to write.
std::string ReplacementTarget(std::string_view path, Replace what = Replace::kFileBehindName);

// Why a new version of `path` cannot be made beside it and put in its place:
// "the folder is write-protected", "the file is write-protected", "it is a
// folder", "there is no folder nowhere/", "it is another user's link in a
// shared folder"; "it cannot be replaced" when the file system shows nothing
// in the way.
std::string WhyNotReplaceable(std::string_view path);
