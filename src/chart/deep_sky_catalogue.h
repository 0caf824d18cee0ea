// SPDX-License-Identifier: GPL-3.0-or-later
// Stellarium's deep-sky catalogue as Debian's stellarium-data 0.22 installs
// it: nebulae/default/catalog.dat, version 3.16, gzip-compressed, with every
// Messier, NGC and IC object and many more, J2000 positions, sizes and
// orientations.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/catalogue.h"

struct DeepSkyEntry {
  double ra;  // degrees, J2000
  double dec;
  std::optional<double> magnitude;  // V, else B; none when the catalogue has neither
  double major_axis;                // degrees; 0 when the catalogue gives no size
  double minor_axis;                // degrees; 0 for none (a round object)
  double orientation;               // of the major axis, degrees from north through east
  // Every designation the catalogue gives it, Messier, NGC and IC first:
  // "M 44", "NGC 2632", "Cr 189", "Mel 88".
  std::vector<std::string> names;
};

// The version of the catalogue this reader knows.
inline constexpr std::string_view kDeepSkyVersion = "3.16";

// The objects of the catalogue file at `path` within `cap` that have a
// Messier, NGC or IC number, in file order. Throws CatalogueError for a file
// that is missing, of another version, or damaged (it never reads on past
// what the file holds).
std::vector<DeepSkyEntry> ReadDeepSkyFile(const std::string& path, const SkyCap& cap);

// The catalogue file of stellarium-data's `folder`.
std::string DeepSkyFilePath(std::string_view folder);
