// SPDX-License-Identifier: GPL-3.0-or-later
// A comet's motion under the Sun and the eight planets, integrated from its
// state at the epoch of its elements: heliocentric, equator of J2000, AU and
// AU per day, times in TT as MJD.
//
// The integrator (Runge-Kutta-Fehlberg 7(8) of Boost.Odeint, its step
// chosen by its error estimate) walks away from the epoch in steps of its
// own choice, forwards and backwards, and keeps the state and the
// acceleration at the end of every step. An instant between two of those
// ends is answered by the quintic through both ends' positions, velocities
// and accelerations, never by a walk from the epoch again: a run of dates
// costs the walk to its last date and little more, and the same instant
// gets the same state whatever was asked before it. Over the 1,082 comets
// of a list and two years either way, the quintic stays within 1.2e-9 of
// the distance from the Sun (some hundred metres) and 0.0006 arcseconds of
// one more integration step to the instant itself.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "astro/kepler.h"
#include "propagator/forces.h"
#include "propagator/planet_table.h"

// The settings of the integration. The tolerance bounds the estimated
// error of a step, relative to the position and to the velocity. The first
// step is the given part of the time in which the comet would cover its
// distance from the Sun at its speed of the epoch, which the error estimate
// then lengthens or shortens.
//
// No step is longer than the shortest block of the planets' table, 16 days
// (CometMotion::Extend). That also follows the Sun's own swing about the
// centre of mass of the planets, by 1e-7 to 5e-3 AU, which a comet's
// heliocentric motion takes on through the indirect terms, down to Mercury's
// share, of an 88-day period: the error estimate alone would let a distant
// comet's steps grow to years, and miss it.
//
// With these, over the 1,082 comets of a list followed for five years
// either way, no position moves by 0.001 arcseconds from that of a
// tolerance of 1e-14, nor by 0.002 arcseconds from that of one ten times
// tighter.
struct IntegratorSettings {
  double tolerance = 1e-12;
  double first_step_part = 0.1;
};

class CometMotion {
 public:
  // The comet of state `at_epoch` at `epoch`, moved by the planets of
  // `planets`, which must outlive it.
  CometMotion(PlanetFields& planets, double epoch, const StateVector& at_epoch, IntegratorSettings settings = {});

  // Whether the planets' table covers `mjd` and the epoch, and so
  // everything between them.
  bool Covers(double mjd) const;
  // The state at `mjd`, which Covers; nothing where the integration broke
  // down on its way there: a comet that falls into the Sun or a planet, or
  // grazes one so closely that the steps shrink beyond
  // kShortestStepDays, or that would take more than kMostSteps steps.
  std::optional<StateVector> At(double mjd);

  // Steps made so far, both ways.
  std::size_t Steps() const { return forward_.steps.size() + backward_.steps.size() - 2; }

  static constexpr double kShortestStepDays = 1e-7;
  static constexpr std::size_t kMostSteps = 100000;

 private:
  struct Checkpoint {
    double mjd;
    StateVector state;
    // The first of the integrator's evaluations of every step from it, and
    // the interpolation's second derivative.
    Vector3 acceleration;
    double next_step;  // days, the integrator's proposal for the step after it
  };
  static std::array<double, 6> Derivative(const Checkpoint& c);
  static StateVector Between(const Checkpoint& a, const Checkpoint& b, double mjd);
  // The steps in one direction, from the epoch on.
  struct Walk {
    std::vector<Checkpoint> steps;
    bool forwards;
    bool broken = false;  // no step beyond the last could be made
  };
  // The walk on to `beyond` or further; false where it broke down before.
  bool Extend(Walk& walk, double beyond);

  PlanetFields& planets_;
  double epoch_;
  IntegratorSettings settings_;
  Walk forward_{{}, true};
  Walk backward_{{}, false};
};
