// SPDX-License-Identifier: GPL-3.0-or-later
// The force on a comet: the Sun's pull and the eight planets', with the
// masses of JPL's DE405, in the heliocentric frame. The Sun itself is pulled
// by the planets, and the frame with it; the indirect term of every planet
// takes that pull off the comet's.
#pragma once

#include <array>

#include "astro/frames.h"
#include "propagator/planet_table.h"

// The Sun's mass over each planet's, Mercury to Neptune, the Earth with the
// Moon.
inline constexpr std::array<double, kPlanetCount> kSunPlanetMassRatios = {
    6023600, 408523.71, 328900.5614, 3098708, 1047.3486, 3497.898, 22902.98, 19412.24};

// The comet's acceleration in AU/day^2 at `comet` (heliocentric, AU) with the
// planets at `planets`: -k^2 r / r^3 from the Sun, and for each planet of
// mass m (k^2 m its gravitational parameter) k^2 m ((r_p - r) / |r_p - r|^3
// - r_p / r_p^3), Gauss's k = 0.01720209895.
Vector3 HeliocentricAcceleration(const Vector3& comet, const PlanetPositions& planets);
