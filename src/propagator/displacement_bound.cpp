// SPDX-License-Identifier: GPL-3.0-or-later
#include "propagator/displacement_bound.h"

#include <algorithm>
#include <cmath>

#include "propagator/forces.h"

namespace {

// The least and greatest distances of each planet from the Sun, a little
// wider than they are over 1900 to 2100.
struct Reach {
  double least, greatest;
};
constexpr std::array<Reach, kPlanetCount> kPlanetReach = {{{0.30, 0.47},
                                                           {0.71, 0.74},
                                                           {0.97, 1.03},
                                                           {1.36, 1.69},
                                                           {4.90, 5.51},
                                                           {8.95, 10.20},
                                                           {18.20, 20.20},
                                                           {29.70, 30.50}}};

// The most any planet can move in a day, AU: the speed of escape from its
// least distance from the Sun.
const std::array<double, kPlanetCount> kPlanetSpeeds = [] {
  std::array<double, kPlanetCount> speeds{};
  for (std::size_t p = 0; p < speeds.size(); ++p) speeds[p] = std::sqrt(2 * kSunGm / kPlanetReach[p].least);
  return speeds;
}();

// The most the planets can pull the Sun, the indirect term's bound.
constexpr double kPullOnTheSun = [] {
  double pull = 0;
  for (int p = 0; p < kPlanetCount; ++p)
    pull += PlanetGm(p) /
            (kPlanetReach[static_cast<std::size_t>(p)].least * kPlanetReach[static_cast<std::size_t>(p)].least);
  return pull;
}();

// The trial distances D, AU.
constexpr std::array<double, 4> kTrials = {1e-4, 1e-3, 1e-2, 1e-1};

}  // namespace

double PlanetsDisplacementBound(const PlanetPositions& at_anchor, const ConicCourse& course) {
  // How far the conic keeps from each planet: by their distances from the
  // Sun, or, where those overlap, by their distance at the anchor less what
  // both can have moved from it. The comet comes up to the trial distance
  // nearer.
  std::array<double, kPlanetCount> apart{};
  for (std::size_t p = 0; p < apart.size(); ++p) {
    const Reach& reach = kPlanetReach[p];
    apart[p] = std::max(reach.least - course.greatest_distance, course.least_distance - reach.greatest);
    if (apart[p] > kTrials.back()) continue;
    const Vector3 planet = at_anchor[static_cast<int>(p)];
    const Vector3 d{planet.x - course.anchor.x, planet.y - course.anchor.y, planet.z - course.anchor.z};
    apart[p] = std::max(apart[p], Length(d) - (kPlanetSpeeds[p] + course.greatest_speed) * course.anchor_days);
  }
  const double t = course.days;
  for (const double trial : kTrials) {
    const double least = course.least_distance - trial;
    if (!(least > 0)) return INFINITY;
    double pull = kPullOnTheSun;
    for (std::size_t p = 0; p < apart.size(); ++p) {
      const double distance = apart[p] - trial;
      pull = distance > 0 ? pull + PlanetGm(static_cast<int>(p)) / (distance * distance) : INFINITY;
    }
    if (!std::isfinite(pull)) continue;
    const double l = 2 * kSunGm / (least * least * least);
    // cosh x - 1 as 2 sinh^2(x / 2), which keeps its digits for small x.
    const double half = std::sinh(std::sqrt(l) * t / 2);
    const double bound = pull / l * 2 * half * half;
    if (bound < trial) return bound;
  }
  return INFINITY;
}
