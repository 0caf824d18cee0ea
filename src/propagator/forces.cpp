// SPDX-License-Identifier: GPL-3.0-or-later
#include "propagator/forces.h"

#include <cmath>

namespace {

constexpr std::array<double, kPlanetCount> PlanetGms() {
  std::array<double, kPlanetCount> gm{};
  for (int p = 0; p < kPlanetCount; ++p) gm[static_cast<std::size_t>(p)] = PlanetGm(p);
  return gm;
}
constexpr std::array<double, kPlanetCount> kPlanetGms = PlanetGms();

double InverseCube(double x, double y, double z) {
  const double r2 = x * x + y * y + z * z;
  return 1 / (r2 * std::sqrt(r2));
}

}  // namespace

PlanetField PlanetFieldOf(const PlanetPositions& planets) {
  PlanetField field{planets, {0, 0, 0}};
  for (std::size_t p = 0; p < planets.size(); ++p) {
    const Vector3& planet = planets[p];
    const double pull = kPlanetGms[p] * InverseCube(planet.x, planet.y, planet.z);
    field.pull_on_sun = {field.pull_on_sun.x + pull * planet.x, field.pull_on_sun.y + pull * planet.y,
                         field.pull_on_sun.z + pull * planet.z};
  }
  return field;
}

Vector3 HeliocentricAcceleration(const Vector3& comet, const PlanetField& field) {
  const double sun = -kSunGm * InverseCube(comet.x, comet.y, comet.z);
  Vector3 a{sun * comet.x - field.pull_on_sun.x, sun * comet.y - field.pull_on_sun.y,
            sun * comet.z - field.pull_on_sun.z};
  for (std::size_t p = 0; p < field.positions.size(); ++p) {
    const Vector3& planet = field.positions[p];
    const double dx = planet.x - comet.x, dy = planet.y - comet.y, dz = planet.z - comet.z;
    const double direct = kPlanetGms[p] * InverseCube(dx, dy, dz);
    a = {a.x + direct * dx, a.y + direct * dy, a.z + direct * dz};
  }
  return a;
}
