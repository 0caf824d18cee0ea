// SPDX-License-Identifier: GPL-3.0-or-later
// Stellarium's star catalogues as Debian's stellarium-data 0.22 installs
// them: stars/default/stars_L_TvM_m.cat for the levels L 0 to 3, Hipparcos
// and Tycho-2 together complete to about V 10.5, J2000 positions with proper
// motions. The sky is cut into the triangles of an icosahedron divided L
// times; a file holds the stars of each triangle ("zone") one after the
// other, so a chart reads only the zones it shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/catalogue.h"
#include "chart/tangent_plane.h"

// One zone: its corners, and the tangent plane at its centre on which the
// file gives each star's place.
struct StarZone {
  std::array<Vector3, 3> corners;
  TangentFrame plane;
  double radius;  // degrees from the centre to the farthest corner
};

// The 20 * 4^level zones of a level, numbered as the files number them:
// the icosahedron's triangles, then child k of zone z is 4z + k; and the
// largest offset of a corner from its zone's centre on the zone's plane,
// of which the files' positions are fractions.
struct ZoneGrid {
  std::vector<StarZone> zones;
  double size;
};
// The levels that hold the stars to V 10.5.
inline constexpr int kStarLevels = 4;
// `level` from 0 to kStarLevels - 1.
const ZoneGrid& ZonesOfLevel(int level);

// What the header of a star file says.
struct StarFileHeader {
  std::uint32_t magic;
  std::uint32_t record_type;  // 0: 28-byte records, 1: 10-byte records
  std::uint32_t major_version;
  std::uint32_t minor_version;
  std::uint32_t level;
  std::int32_t magnitude_minimum;  // millimagnitudes
  std::int32_t magnitude_range;    // millimagnitudes
  std::int32_t magnitude_steps;
};

inline constexpr std::uint32_t kStarFileMagic = 0x835f040a;

// A star at the epoch it was read for.
struct CatalogueStar {
  std::uint32_t hip;  // the Hipparcos number, 0 for none
  double ra;          // degrees, J2000
  double dec;
  double magnitude;  // V
};

// The stars read, and the records left out: those of all zero bytes, as a
// file zeroed by a fault holds them, and those whose magnitude step lies
// beyond the header's steps or whose place lies outside their zone.
struct StarsRead {
  std::vector<CatalogueStar> stars;
  std::size_t skipped = 0;
};

// The stars of one file (`path`, of level `level`) within `cap`, as bright
// as `limit` or brighter, moved by their proper motions to `years` Julian
// years after J2000.0. Reads the header, the zone counts and then only the
// zones that can hold a star of the cap. Throws CatalogueError for a file
// that is missing, of another format or version, or damaged.
StarsRead ReadStarFile(const std::string& path, int level, const SkyCap& cap, double limit, double years);

// The stars of every level of the catalogue in `folder` (stellarium-data's
// folder, which holds stars/default/), level after level; a level whose
// stars are all fainter than `limit` is read no further than its zone
// counts.
StarsRead ReadStars(std::string_view folder, const SkyCap& cap, double limit, double years);

// The file of `level` in `folder`: the name stellarium-data 0.22 gives it,
// or another stars_L_*.cat there, whose header then says why it is refused.
std::string StarFilePath(std::string_view folder, int level);
