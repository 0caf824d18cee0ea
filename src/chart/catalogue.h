// SPDX-License-Identifier: GPL-3.0-or-later
// What the star and the deep-sky catalogues of the finder charts share:
// where Debian's stellarium-data package puts them, the part of the sky a
// chart asks for, the error that names a file that is missing, of another
// format or damaged, and the reading of a small file whole.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "astro/frames.h"

// The folder of stellarium-data's catalogues and the package that fills it.
inline constexpr std::string_view kStellariumFolder = "/usr/share/stellarium";
inline constexpr std::string_view kStellariumPackage = "stellarium-data";

// The sky within `radius` degrees of `centre` (a unit vector).
struct SkyCap {
  Vector3 centre;
  double radius;
};

// Thrown by the readers with a message that names the file and what is
// wrong with it; `missing` when the file is not there at all, so that the
// command can name the package to install.
struct CatalogueError : std::runtime_error {
  CatalogueError(const std::string& message, bool not_there) : std::runtime_error(message), missing(not_there) {}
  bool missing;
};

// The whole of a small file (a name file, the deep-sky extract) in one
// transfer; nothing when it is not there or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
