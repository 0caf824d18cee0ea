// SPDX-License-Identifier: GPL-3.0-or-later
#include "propagator/forces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Vector3 Minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Newton's pull on a body at `at` from a body of parameter `gm` at `from`.
Vector3 Pull(double gm, const Vector3& from, const Vector3& at) {
  const Vector3 d = Minus(from, at);
  const double r = Length(d);
  return {gm * d.x / (r * r * r), gm * d.y / (r * r * r), gm * d.z / (r * r * r)};
}

// The same force seen from elsewhere: every body, the Sun among them, in a
// frame shifted far from the Sun, the comet pulled by all of them and the
// Sun by the planets, and the difference of the two.
Vector3 FromOutside(const Vector3& comet, const PlanetPositions& planets) {
  const Vector3 shift{3.7, -1.2, 0.4};
  const Vector3 sun = shift;
  const Vector3 at{comet.x + shift.x, comet.y + shift.y, comet.z + shift.z};
  Vector3 on_comet = Pull(kSunGm, sun, at);
  Vector3 on_sun{0, 0, 0};
  for (int p = 0; p < kPlanetCount; ++p) {
    const Vector3 planet = planets[p];
    const Vector3 place{planet.x + shift.x, planet.y + shift.y, planet.z + shift.z};
    const Vector3 a = Pull(PlanetGm(p), place, at), b = Pull(PlanetGm(p), place, sun);
    on_comet = {on_comet.x + a.x, on_comet.y + a.y, on_comet.z + a.z};
    on_sun = {on_sun.x + b.x, on_sun.y + b.y, on_sun.z + b.z};
  }
  return Minus(on_comet, on_sun);
}

TEST(HeliocentricAcceleration, IsThePullOfEveryBodyLessThatOnTheSun) {
  PlanetPositions planets;
  const Vector3 places[kPlanetCount] = {{0.31, -0.2, -0.05}, {-0.5, 0.5, 0.2},  {0.2, 0.9, 0.4},   {1.3, 0.6, 0.2},
                                        {-4.0, 3.0, 1.4},    {8.0, -5.0, -2.4}, {14.0, 12.0, 5.0}, {29.0, -5.0, -3.0}};
  for (int p = 0; p < kPlanetCount; ++p) planets.Set(p, places[p]);
  // Far from every planet, near the Sun, and 0.01 AU from Jupiter.
  for (const Vector3& comet : {Vector3{2.1, -0.7, 0.9}, Vector3{0.02, 0.01, -0.003}, Vector3{-3.99, 3.005, 1.4}}) {
    const Vector3 a = HeliocentricAcceleration(comet, PlanetFieldOf(planets));
    const Vector3 b = FromOutside(comet, planets);
    EXPECT_LT(Length(Minus(a, b)), 1e-14 * Length(b)) << comet.x;
  }
  // The Sun alone, for planets out of reach: k^2 / r^2 towards it.
  PlanetPositions far;
  for (int p = 0; p < kPlanetCount; ++p) far.Set(p, {1e7, 0, 0});
  const Vector3 a = HeliocentricAcceleration({0, 2, 0}, PlanetFieldOf(far));
  EXPECT_NEAR(a.y, -kSunGm / 4, 1e-15 * kSunGm);
  EXPECT_NEAR(a.x, 0, 1e-15 * kSunGm);
}

}  // namespace
