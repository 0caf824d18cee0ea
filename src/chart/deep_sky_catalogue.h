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
  double orientation;               // of the major axis, degrees from north through east, 0 to 360
  // Every designation the catalogue gives it, Messier, NGC and IC first:
  // "M 44", "NGC 2632", "Cr 189", "Mel 88".
  std::vector<std::string> names;
};

// The version of the catalogue this reader knows.
inline constexpr std::string_view kDeepSkyVersion = "3.16";

// The objects of a catalogue that have a Messier, NGC or IC number, in file
// order, and the number of records left out because a position, a
// magnitude or a size lies outside the catalogue's ranges: a place on the
// sky, magnitudes from kLeastMagnitude to kMostMagnitude or the mark
// kNoMagnitude for none, axes from 0 to kLargestAxis degrees. (NaN is
// within no range.)
struct DeepSkyCatalogue {
  std::vector<DeepSkyEntry> entries;
  std::size_t skipped = 0;
};
inline constexpr double kLeastMagnitude = -5;
inline constexpr double kMostMagnitude = 30;
inline constexpr double kNoMagnitude = 99;
inline constexpr double kLargestAxis = 180;

// The values a record can hold, in degrees.
inline bool PossibleDeepSkyValue(double x, double least, double most) { return x >= least && x <= most; }
inline bool PossibleDeepSkyPlace(double ra, double dec) {
  return PossibleDeepSkyValue(ra, 0, 360) && PossibleDeepSkyValue(dec, -90, 90);
}
inline bool PossibleDeepSkyMagnitude(double m) {
  return m == kNoMagnitude || PossibleDeepSkyValue(m, kLeastMagnitude, kMostMagnitude);
}
inline bool PossibleDeepSkyAxis(double degrees) { return PossibleDeepSkyValue(degrees, 0, kLargestAxis); }

// The catalogue file at `path`. Throws CatalogueError for a file that is
// missing, of another version, or damaged (it never reads on past what the
// file holds).
DeepSkyCatalogue ReadDeepSkyFile(const std::string& path);

// The catalogue file of stellarium-data's `folder`.
std::string DeepSkyFilePath(std::string_view folder);
