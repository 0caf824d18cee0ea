// SPDX-License-Identifier: GPL-3.0-or-later
#include "propagator/comet_motion.h"

#include <algorithm>
#include <array>
#include <boost/numeric/odeint/stepper/runge_kutta_fehlberg78.hpp>
#include <cmath>
#include <utility>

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
// evaluations: the last few are kept at hand.
class Equations {
 public:
  explicit Equations(PlanetFields& planets) : planets_(planets) {}
  void operator()(const State& x, State& dxdt, double mjd) {
    const Vector3 a = HeliocentricAcceleration({x[0], x[1], x[2]}, FieldAt(mjd));
    dxdt = {x[3], x[4], x[5], a.x, a.y, a.z};
  }

 private:
  const PlanetField& FieldAt(double mjd) {
    for (const Kept& kept : kept_)
      if (kept.mjd == mjd) return kept.field;
    Kept& kept = kept_[next_];
    next_ = (next_ + 1) % kept_.size();
    kept = {mjd, planets_.At(mjd)};
    return kept.field;
  }
  struct Kept {
    double mjd = NAN;
    PlanetField field{};
  };
  PlanetFields& planets_;
  std::array<Kept, 4> kept_{};
  std::size_t next_ = 0;
};

// Every planet's blocks begin at a multiple of the shortest from the
// table's start.
constexpr double kEdgeDays = kPlanetLayout[0].block_days;
static_assert(kTableDays % kPlanetLayout[0].block_days == 0);

// The estimated error of a step against the tolerance, relative to the
// position and to the velocity: at most 1 for a step to keep.
// A state of no size (at rest, or at the Sun itself) is measured against
// the least the doubles hold.
double ErrorRatio(const State& x, const State& error, double tolerance) {
  const auto length = [](double a, double b, double c) { return std::sqrt(a * a + b * b + c * c); };
  const auto size = [&](std::size_t at) { return std::max(length(x[at], x[at + 1], x[at + 2]), 1e-300); };
  const double position = length(error[0], error[1], error[2]) / size(0);
  const double velocity = length(error[3], error[4], error[5]) / size(3);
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

State CometMotion::Derivative(const Checkpoint& c) {
  return {c.state.velocity.x, c.state.velocity.y, c.state.velocity.z,
          c.acceleration.x,   c.acceleration.y,   c.acceleration.z};
}

CometMotion::CometMotion(PlanetFields& planets, double epoch, const StateVector& at_epoch, IntegratorSettings settings)
    : planets_(planets), epoch_(epoch), settings_(settings) {
  // A comet at rest takes the longest step first.
  const double speed = Length(at_epoch.velocity);
  double first_step = speed > 0 ? settings.first_step_part * Length(at_epoch.position) / speed : kEdgeDays;
  if (!std::isfinite(first_step)) first_step = kEdgeDays;
  Vector3 acceleration{0, 0, 0};
  const State start = Packed(at_epoch);
  // A state that is none goes nowhere.
  const bool sound = std::all_of(start.begin(), start.end(), [](double v) { return std::isfinite(v); });
  if (sound && PlanetTable::Covers(epoch)) {
    State dxdt{};
    Equations equations(planets);
    equations(start, dxdt, epoch);
    acceleration = {dxdt[3], dxdt[4], dxdt[5]};
  }
  forward_ = {{{epoch, at_epoch, acceleration, first_step}}, true, !sound};
  backward_ = {{{epoch, at_epoch, acceleration, -first_step}}, false, !sound};
}

bool CometMotion::Covers(double mjd) const { return PlanetTable::Covers(epoch_) && PlanetTable::Covers(mjd); }

bool CometMotion::Extend(Walk& walk, double beyond) {
  Stepper stepper;
  Equations equations(planets_);
  std::vector<Checkpoint>& steps = walk.steps;
  const bool forwards = walk.forwards;
  while (forwards ? steps.back().mjd < beyond : steps.back().mjd > beyond) {
    if (walk.broken) return false;
    const Checkpoint last = steps.back();
    // The planets move smoothly within a block of their table, but not
    // across its edges, where the series of two blocks meet: so no step
    // crosses an edge, and one that would is cut to end there. The edges
    // of the shortest blocks are those of every planet; the table's own
    // ends are among them.
    const double blocks = (last.mjd - kTableFirstMjd) / kEdgeDays;
    const double edge = kTableFirstMjd + kEdgeDays * (forwards ? std::floor(blocks) + 1 : std::ceil(blocks) - 1);
    double step = last.next_step;
    for (;;) {
      const bool cut = forwards ? last.mjd + step >= edge : last.mjd + step <= edge;
      const double made = cut ? edge - last.mjd : step;
      State x = Packed(last.state);
      State error{};
      stepper.do_step(equations, x, Derivative(last), last.mjd, made, error);
      const double ratio = ErrorRatio(x, error, settings_.tolerance);
      step = NextStep(made, ratio);
      if (ratio <= 1) {
        const double mjd = cut ? edge : last.mjd + made;
        State dxdt{};
        equations(x, dxdt, mjd);
        steps.push_back({mjd, Unpacked(x), {dxdt[3], dxdt[4], dxdt[5]}, step});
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
  // The first checkpoint at `mjd` or beyond it, and the one before it,
  // nearer the epoch.
  const auto beyond =
      forwards
          ? std::lower_bound(steps.begin(), steps.end(), mjd, [](const Checkpoint& c, double t) { return c.mjd < t; })
          : std::lower_bound(steps.begin(), steps.end(), mjd, [](const Checkpoint& c, double t) { return c.mjd > t; });
  if (beyond->mjd == mjd) return beyond->state;
  return Between(*(beyond - 1), *beyond, mjd);
}

StateVector CometMotion::Between(const Checkpoint& a, const Checkpoint& b, double mjd) {
  const double h = b.mjd - a.mjd;
  const double s = (mjd - a.mjd) / h;
  const double s2 = s * s, s3 = s2 * s, s4 = s3 * s, s5 = s4 * s;
  // The quintic through both ends' positions, velocities and accelerations.
  const double h0 = 1 - 10 * s3 + 15 * s4 - 6 * s5, h1 = s - 6 * s3 + 8 * s4 - 3 * s5,
               h2 = (s2 - 3 * s3 + 3 * s4 - s5) / 2, h3 = 10 * s3 - 15 * s4 + 6 * s5, h4 = -4 * s3 + 7 * s4 - 3 * s5,
               h5 = (s3 - 2 * s4 + s5) / 2;
  // Their derivatives in s.
  const double d0 = -30 * s2 + 60 * s3 - 30 * s4, d1 = 1 - 18 * s2 + 32 * s3 - 15 * s4,
               d2 = (2 * s - 9 * s2 + 12 * s3 - 5 * s4) / 2, d3 = 30 * s2 - 60 * s3 + 30 * s4,
               d4 = -12 * s2 + 28 * s3 - 15 * s4, d5 = (3 * s2 - 8 * s3 + 5 * s4) / 2;
  const auto at = [&](double ya, double va, double aa, double yb, double vb, double ab) {
    return std::pair{ya * h0 + h * va * h1 + h * h * aa * h2 + yb * h3 + h * vb * h4 + h * h * ab * h5,
                     (ya * d0 + h * va * d1 + h * h * aa * d2 + yb * d3 + h * vb * d4 + h * h * ab * d5) / h};
  };
  const auto [x, vx] = at(a.state.position.x, a.state.velocity.x, a.acceleration.x, b.state.position.x,
                          b.state.velocity.x, b.acceleration.x);
  const auto [y, vy] = at(a.state.position.y, a.state.velocity.y, a.acceleration.y, b.state.position.y,
                          b.state.velocity.y, b.acceleration.y);
  const auto [z, vz] = at(a.state.position.z, a.state.velocity.z, a.acceleration.z, b.state.position.z,
                          b.state.velocity.z, b.acceleration.z);
  return {{x, y, z}, {vx, vy, vz}};
}
