// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file cannot be written, in words for the user, found out after the
// fact from the file system: a write-protected folder or file, a folder at
// the name, a folder that does not exist.
#pragma once

#include <string>
#include <string_view>

// Why a new version of `path` cannot be made beside it and put in its place:
// "the folder is write-protected", "the file is write-protected", "it is a
// folder", "there is no folder nowhere/"; "it cannot be replaced" when the
// file system shows nothing in the way.
std::string WhyNotReplaceable(std::string_view path);
