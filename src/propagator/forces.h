// SPDX-License-Identifier: GPL-3.0-or-later
// The force on a comet: the Sun's pull and the eight planets', with the
// masses of JPL's DE405, in the heliocentric frame. The Sun itself is pulled
// by the planets, and the frame with it; the indirect term of every planet
// takes that pull off the comet's.
#pragma once

#include <array>

#include "astro/frames.h"
#include "astro/kepler.h"
#include "propagator/planet_table.h"

// The Sun's mass over each planet's, Mercury to Neptune, the Earth with the
// Moon.
inline constexpr std::array<double, kPlanetCount> kSunPlanetMassRatios = {6023600,   408523.71, 328900.5614, 3098708,
                                                                          1047.3486, 3497.898,  22902.98,    19412.24};

// The gravitational parameters, AU^3/day^2: the Sun's, k^2 with Gauss's k,
// and each planet's, k^2 over its ratio.
inline constexpr double kSunGm = kGaussK * kGaussK;
constexpr double PlanetGm(int planet) { return kSunGm / kSunPlanetMassRatios[static_cast<std::size_t>(planet)]; }

// The planets at one instant as the force takes them: where they stand,
// and their pull on the Sun, sum of k^2 m r_p / r_p^3, which is the
// indirect term that every comet's acceleration loses.
struct PlanetField {
  PlanetPositions positions;
  Vector3 pull_on_sun;
};
PlanetField PlanetFieldOf(const PlanetPositions& planets);

// The comet's acceleration in AU/day^2 at `comet` (heliocentric, AU) with the
// planets of `field`: -k^2 r / r^3 from the Sun, and for each planet of
// mass m (k^2 m its gravitational parameter) k^2 m ((r_p - r) / |r_p - r|^3
// - r_p / r_p^3).
Vector3 HeliocentricAcceleration(const Vector3& comet, const PlanetField& field);
