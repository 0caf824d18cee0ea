// SPDX-License-Identifier: GPL-3.0-or-later
#include "propagator/comet_motion.h"

#include <algorithm>
#include <array>
#include <boost/numeric/odeint/stepper/runge_kutta_fehlberg78.hpp>
#include <cmath>

#include "propagator/forces.h"

namespace odeint = boost::numeric::odeint;

namespace {

// Position then velocity.
using State = std::array<double, 6>;
using Stepper = odeint::runge_kutta_fehlberg78<State>;

State Packed(const StateVector& s) {
  return {s.position.x, s.position.y, s.position.z, s.velocity.x, s.velocity.y, s.velocity.z};
}
StateVector Unpacked(const State& x) { return {{x[0], x[1], x[2]}, {x[3], x[4], x[5]}}; }

// The equations of motion, as the integrator calls them. A step of the
// integrator asks for the planets at ten instants in its thirteen
// evaluations, and its last instant is the first of the next step: the
// planets of the last few instants are kept.
class Equations {
 public:
  explicit Equations(const PlanetTable& planets) : planets_(planets) {}
  void operator()(const State& x, State& dxdt, double mjd) {
    const Vector3 a = HeliocentricAcceleration({x[0], x[1], x[2]}, PlanetsAt(mjd));
    dxdt = {x[3], x[4], x[5], a.x, a.y, a.z};
  }

 private:
  const PlanetPositions& PlanetsAt(double mjd) {
    for (const Kept& kept : kept_)
      if (kept.mjd == mjd) return kept.planets;
    Kept& kept = kept_[next_];
    next_ = (next_ + 1) % kept_.size();
    kept = {mjd, planets_.At(mjd)};
    return kept.planets;
  }
  struct Kept {
    double mjd = NAN;
    PlanetPositions planets{};
  };
  const PlanetTable& planets_;
  std::array<Kept, 4> kept_{};
  std::size_t next_ = 0;
};

constexpr double kTableLastMjd = kTableFirstMjd + kTableDays;

// The estimated error of a step against the tolerance, relative to the
// position and to the velocity: at most 1 for a step to keep.
double ErrorRatio(const State& x, const State& error, double tolerance) {
  const auto length = [](double a, double b, double c) { return std::sqrt(a * a + b * b + c * c); };
  const double position = length(error[0], error[1], error[2]) / length(x[0], x[1], x[2]);
  const double velocity = length(error[3], error[4], error[5]) / length(x[3], x[4], x[5]);
  return std::max(position, velocity) / tolerance;
}

// The usual control of the step by the error of a seventh-order estimate:
// the next step a little shorter than the one that would just meet the
// tolerance, and neither less than a fifth nor more than five times this one.
double NextStep(double step, double ratio) {
  const double factor = ratio == 0 ? 5 : 0.9 * std::pow(ratio, -1.0 / 8);
  return step * std::clamp(factor, 0.2, 5.0);
}

}  // namespace

CometMotion::CometMotion(const PlanetTable& planets, double epoch, const StateVector& at_epoch,
                         IntegratorSettings settings)
    : planets_(planets), epoch_(epoch), settings_(settings) {
  const double first_step = std::min(settings.first_step_part * Length(at_epoch.position) / Length(at_epoch.velocity),
                                     settings.longest_step_days);
  forward_ = {{{epoch, at_epoch, first_step}}, true};
  backward_ = {{{epoch, at_epoch, -first_step}}, false};
}

bool CometMotion::Covers(double mjd) const { return PlanetTable::Covers(epoch_) && PlanetTable::Covers(mjd); }

bool CometMotion::Extend(Walk& walk, double beyond) {
  Stepper stepper;
  Equations equations(planets_);
  std::vector<Checkpoint>& steps = walk.steps;
  const bool forwards = walk.forwards;
  // The walk ends with the table, where its last step is cut to meet it.
  const double end = forwards ? kTableLastMjd : kTableFirstMjd;
  while (forwards ? steps.back().mjd < beyond : steps.back().mjd > beyond) {
    if (walk.broken) return false;
    const Checkpoint last = steps.back();
    double step = last.next_step;
    for (;;) {
      const bool cut = forwards ? last.mjd + step >= end : last.mjd + step <= end;
      const double made = cut ? end - last.mjd : step;
      State x = Packed(last.state);
      State error{};
      stepper.do_step(equations, x, last.mjd, made, error);
      const double ratio = ErrorRatio(x, error, settings_.tolerance);
      step = std::clamp(NextStep(made, ratio), -settings_.longest_step_days, settings_.longest_step_days);
      if (ratio <= 1) {
        steps.push_back({cut ? end : last.mjd + made, Unpacked(x), step});
        break;
      }
      // Also where the error is no number: a state that is none.
      if (!(std::fabs(step) >= kShortestStepDays)) {
        walk.broken = true;
        break;
      }
    }
    if (steps.size() > kMostSteps) walk.broken = true;
  }
  return true;
}

std::optional<StateVector> CometMotion::At(double mjd) {
  const bool forwards = mjd >= epoch_;
  Walk& walk = forwards ? forward_ : backward_;
  if (!Extend(walk, mjd)) return std::nullopt;
  const std::vector<Checkpoint>& steps = walk.steps;
  // The first checkpoint at `mjd` or beyond it; the one before it, nearer
  // the epoch, starts the step to `mjd`.
  const auto beyond =
      forwards ? std::lower_bound(steps.begin(), steps.end(), mjd,
                                  [](const Checkpoint& c, double t) { return c.mjd < t; })
               : std::lower_bound(steps.begin(), steps.end(), mjd,
                                  [](const Checkpoint& c, double t) { return c.mjd > t; });
  if (beyond->mjd == mjd) return beyond->state;
  const Checkpoint& from = *(beyond - 1);
  State x = Packed(from.state);
  Equations equations(planets_);
  Stepper().do_step(equations, x, from.mjd, mjd - from.mjd);
  return Unpacked(x);
}
