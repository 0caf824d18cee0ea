// SPDX-License-Identifier: GPL-3.0-or-later
// The force on a comet: the Sun's pull and the eight planets', with the
// masses of JPL's DE405, in the heliocentric frame. The Sun itself is pulled
// by the planets, and the frame with it; the indirect term of every planet
// takes that pull off the comet's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// The planets' fields of the table at the instants asked, kept: comets
// integrated one after another take their steps between the same edges of
// the planets' blocks, at the same parts of them, and share the instants.
// What is kept is what the table gives, so the keeping changes no position;
// it forgets everything when it holds kMostKept.
class PlanetFields {
 public:
  explicit PlanetFields(const PlanetTable& table);
  // Valid until the next call.
  const PlanetField& At(double mjd);

  static constexpr std::size_t kMostKept = std::size_t{1} << 12;

 private:
  const PlanetTable& table_;
  // Open addressing by the instant's bits: a slot holds the instant and the
  // place of its field plus one, 0 when empty; twice as many slots as
  // fields, so that a search ends soon.
  struct Slot {
    double mjd;
    std::uint32_t field;
  };
  std::vector<Slot> slots_;
  std::vector<PlanetField> fields_;
};

// The fields of the installed table (InstalledPlanetTable), which it must hold.
PlanetFields& InstalledPlanetFields();

// The comet's acceleration in AU/day^2 at `comet` (heliocentric, AU) with the
// planets of `field`: -k^2 r / r^3 from the Sun, and for each planet of
// mass m (k^2 m its gravitational parameter) k^2 m ((r_p - r) / |r_p - r|^3
// - r_p / r_p^3).
Vector3 HeliocentricAcceleration(const Vector3& comet, const PlanetField& field);
