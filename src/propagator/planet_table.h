// SPDX-License-Identifier: GPL-3.0-or-later
// The eight planets, Mercury to Neptune, as the comets' motion needs them:
// heliocentric positions in AU in the equatorial frame of J2000 (that of
// VSOP87's rotation to FK5), for an instant in TT given as an MJD. The
// Earth stands for the barycentre of the Earth and the Moon.
//
// Evaluating the planetary theories at every step of an integration would
// cost far more than the integration itself, so the positions come from a
// table of Chebyshev blocks made once from the theories (planet_series.h)
// by the build and installed with the data: each planet's time is cut into
// blocks of a fixed number of days, and each block holds the coefficients
// of one Chebyshev series per coordinate. The blocks meet at their ends,
// where both take the theory's own value.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/frames.h"

inline constexpr int kPlanetCount = 8;

// Where every planet stands: each coordinate of all of them together, as
// the force takes them.
struct PlanetPositions {
  std::array<double, kPlanetCount> x{}, y{}, z{};
  Vector3 operator[](int planet) const {
    const auto p = static_cast<std::size_t>(planet);
    return {x[p], y[p], z[p]};
  }
  void Set(int planet, const Vector3& v) {
    const auto p = static_cast<std::size_t>(planet);
    x[p] = v.x;
    y[p] = v.y;
    z[p] = v.z;
  }
};

// Block length and number of coefficients of each planet: enough to keep
// every interpolated position within 15 km of the theory.
struct ChebyshevLayout {
  int block_days;
  int coefficients;
};
inline constexpr std::array<ChebyshevLayout, kPlanetCount> kPlanetLayout{
    {{16, 10}, {32, 10}, {32, 10}, {64, 10}, {64, 8}, {64, 8}, {64, 8}, {64, 8}}};

// The span of the table: 1900 January 1, 0 h TT, and 73472 days (a whole
// number of every planet's blocks) on, to 2101 February 26.
inline constexpr double kTableFirstMjd = 15020;
inline constexpr int kTableDays = 73472;

class PlanetTable {
 public:
  // Coefficients planet by planet, block by block, term by term from the
  // constant one up, and of each term x, y and z; exactly
  // CoefficientCount() of them.
  explicit PlanetTable(std::vector<double> coefficients);
  static std::size_t CoefficientCount();

  // Whether the table holds the instant `mjd` (TT), its two ends included.
  static bool Covers(double mjd);
  // Every planet at `mjd`, which the table covers.
  PlanetPositions At(double mjd) const;
  // One planet (0 Mercury .. 7 Neptune) alone.
  Vector3 PlanetAt(int planet, double mjd) const;

  const std::vector<double>& Coefficients() const { return coefficients_; }

 private:
  std::vector<double> coefficients_;
  // The same, with the planets of one block length side by side, as the
  // positions are summed.
  std::vector<double> grouped_;
};

// The first MJD of block `block` of a planet's series.
constexpr double BlockStart(int planet, int block) {
  return kTableFirstMjd + static_cast<double>(block) * kPlanetLayout[static_cast<std::size_t>(planet)].block_days;
}
constexpr int BlockCount(int planet) { return kTableDays / kPlanetLayout[static_cast<std::size_t>(planet)].block_days; }

// The table as a file: a heading line that names the format and the layout,
// then the coefficients as IEEE doubles, little-endian. The same table
// gives the same bytes.
std::string PlanetTableBytes(const PlanetTable& table);
// Nothing when the bytes are not a table of this layout, whole.
std::optional<PlanetTable> ReadPlanetTableBytes(std::string_view bytes);

// The name of the installed file, under share/orbivex.
inline constexpr std::string_view kPlanetTableName = "planets.dat";

// The installed table, read once at its first use from beside the program
// (share/orbivex of the folder above the program's own, as in the build and
// in an installation) or else the folder of the installation; nothing when
// neither holds a sound one. `problem` then says why.
const PlanetTable* InstalledPlanetTable();
std::string PlanetTableProblem();
