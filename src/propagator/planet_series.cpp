// SPDX-License-Identifier: GPL-3.0-or-later
#include "propagator/planet_series.h"

#include <libnova/libnova.h>

#include <cmath>
#include <numbers>

namespace {

using RectangularTheory = void (*)(double, struct ln_rect_posn*);

constexpr std::array<RectangularTheory, kPlanetCount> kTheories = {
    ln_get_mercury_rect_helio, ln_get_venus_rect_helio,  ln_get_earth_rect_helio,  ln_get_mars_rect_helio,
    ln_get_jupiter_rect_helio, ln_get_saturn_rect_helio, ln_get_uranus_rect_helio, ln_get_neptune_rect_helio};

constexpr int kEarth = 2;
// The Earth's mass over the Moon's (DE405).
constexpr double kEarthMoonMassRatio = 81.30056;
constexpr double kKilometresPerAu = 149597870.7;
// The obliquity of J2000 that VSOP87's rotation to the equator takes,
// 84381.448 arcseconds; the Moon's theory gives the ecliptic of J2000.
constexpr double kObliquityJ2000 = 84381.448 / 3600 * std::numbers::pi / 180;
// The precision (in the theory's own terms) at which the Moon's series are
// cut: far below what the barycentre needs.
constexpr double kMoonPrecision = 1e-5;

}  // namespace

Vector3 PlanetFromSeries(int planet, double mjd) {
  const double jd = mjd + 2400000.5;
  ln_rect_posn position{};
  kTheories[static_cast<std::size_t>(planet)](jd, &position);
  Vector3 v{position.X, position.Y, position.Z};
  if (planet == kEarth) {
    ln_rect_posn moon{};
    ln_get_lunar_geo_posn(jd, &moon, kMoonPrecision);
    const double c = std::cos(kObliquityJ2000), s = std::sin(kObliquityJ2000);
    const double scale = 1 / (kKilometresPerAu * (1 + kEarthMoonMassRatio));
    v.x += moon.X * scale;
    v.y += (c * moon.Y - s * moon.Z) * scale;
    v.z += (s * moon.Y + c * moon.Z) * scale;
  }
  return v;
}

std::vector<double> SeriesBlock(int planet, int block) {
  const ChebyshevLayout& layout = kPlanetLayout[static_cast<std::size_t>(planet)];
  const int n = layout.coefficients;
  const double start = BlockStart(planet, block);
  // x_j = cos(pi j / (n - 1)), from the block's end (j = 0) to its start.
  std::vector<Vector3> at(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    const double x = j == 0 ? 1 : j == n - 1 ? -1 : std::cos(std::numbers::pi * j / (n - 1));
    const double mjd = j == 0       ? start + layout.block_days
                       : j == n - 1 ? start
                                    : start + (x + 1) / 2 * layout.block_days;
    at[static_cast<std::size_t>(j)] = PlanetFromSeries(planet, mjd);
  }
  // The discrete cosine transform of the values, with the end points and
  // the first and last coefficients weighted by one half.
  std::vector<double> c(static_cast<std::size_t>(3 * n));
  for (int k = 0; k < n; ++k) {
    Vector3 sum{0, 0, 0};
    for (int j = 0; j < n; ++j) {
      const double weight = (j == 0 || j == n - 1 ? 0.5 : 1) * std::cos(std::numbers::pi * j * k / (n - 1));
      const Vector3& v = at[static_cast<std::size_t>(j)];
      sum = {sum.x + weight * v.x, sum.y + weight * v.y, sum.z + weight * v.z};
    }
    const double scale = (k == 0 || k == n - 1 ? 0.5 : 1) * 2.0 / (n - 1);
    c[static_cast<std::size_t>(3 * k)] = scale * sum.x;
    c[static_cast<std::size_t>(3 * k + 1)] = scale * sum.y;
    c[static_cast<std::size_t>(3 * k + 2)] = scale * sum.z;
  }
  return c;
}

PlanetTable PlanetTableFromSeries() {
  std::vector<double> coefficients;
  coefficients.reserve(PlanetTable::CoefficientCount());
  for (int p = 0; p < kPlanetCount; ++p)
    for (int b = 0; b < BlockCount(p); ++b) {
      const std::vector<double> block = SeriesBlock(p, b);
      coefficients.insert(coefficients.end(), block.begin(), block.end());
    }
  return PlanetTable(std::move(coefficients));
}
