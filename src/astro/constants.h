// SPDX-License-Identifier: GPL-3.0-or-later
// The circle constants of the whole program, one value each.
#pragma once

#include <numbers>

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2 * std::numbers::pi;
inline constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// The degree factor of the orbit and frame routines (SinDeg, CosDeg,
// Atan2Deg, ECCANOM), as they have always stored it: about 3e-10 below
// pi/180. Every angle in and out of them goes through it, so they agree
// with one another, but it scales their angles by 2e-8, which moves the
// last printed digit of about one declination in twelve of the run screen:
// so it stays as it is.
inline constexpr double kDegreeFactor = 0.0174532922;

// Degrees to radians through pi/180 itself.
inline constexpr double Radians(double degrees) { return degrees * kRadiansPerDegree; }
