// SPDX-License-Identifier: GPL-3.0-or-later
#include "propagator/forces.h"

#include <cmath>

#include "astro/kepler.h"

namespace {

constexpr double kSunGm = kGaussK * kGaussK;

constexpr std::array<double, kPlanetCount> PlanetGms() {
  std::array<double, kPlanetCount> gm{};
  for (std::size_t p = 0; p < gm.size(); ++p) gm[p] = kSunGm / kSunPlanetMassRatios[p];
  return gm;
}
constexpr std::array<double, kPlanetCount> kPlanetGms = PlanetGms();

double InverseCube(double x, double y, double z) {
  const double r2 = x * x + y * y + z * z;
  return 1 / (r2 * std::sqrt(r2));
}

}  // namespace

Vector3 HeliocentricAcceleration(const Vector3& comet, const PlanetPositions& planets) {
  const double sun = -kSunGm * InverseCube(comet.x, comet.y, comet.z);
  Vector3 a{sun * comet.x, sun * comet.y, sun * comet.z};
  for (std::size_t p = 0; p < planets.size(); ++p) {
    const Vector3& planet = planets[p];
    const double dx = planet.x - comet.x, dy = planet.y - comet.y, dz = planet.z - comet.z;
    const double direct = kPlanetGms[p] * InverseCube(dx, dy, dz);
    const double indirect = kPlanetGms[p] * InverseCube(planet.x, planet.y, planet.z);
    a.x += direct * dx - indirect * planet.x;
    a.y += direct * dy - indirect * planet.y;
    a.z += direct * dz - indirect * planet.z;
  }
  return a;
}
