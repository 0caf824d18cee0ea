// SPDX-License-Identifier: GPL-3.0-or-later
// How far the planets can have drawn a comet from the conic of its elements:
// a bound, without the integration, for a computation that only needs to
// know that the comet is far from some limit (the brightness limit of
// orbivex-tonight), so that most comets of a list need no integration.
//
// The comet and its conic start together at the epoch. Their difference d
// grows by d'' = (the Sun's pull on the comet less that on the conic) + (the
// planets' pull), the first at most L |d| with L = 2 k^2 / r^3 at the least
// distance r from the Sun, the second at most A, the planets' greatest pull
// on the comet; so |d| stays within A / L (cosh(sqrt(L) t) - 1) after t days.
// Both L and A are taken for a comet within a trial distance D of its conic;
// the bound holds when it comes out below D, as the comet could not then have
// strayed to D.
#pragma once

#include "astro/frames.h"
#include "propagator/planet_table.h"

// The conic's course from the epoch over the span asked for.
struct ConicCourse {
  double days;               // from the epoch to the farthest instant of the span
  double least_distance;     // from the Sun, AU, from the epoch over the span
  double greatest_distance;  // AU
  double greatest_speed;     // AU/day
  Vector3 anchor;            // heliocentric at one instant, equator of J2000
  double anchor_days;        // the longest time from that instant to another
};

// The most by which the comet, under the pull of the planets that stand at
// `at_anchor` at the instant of the anchor, can stand from its conic within
// `course`; infinite when no bound follows (a comet that may pass close to
// a planet, or near the Sun for long).
double PlanetsDisplacementBound(const PlanetPositions& at_anchor, const ConicCourse& course);
