// SPDX-License-Identifier: GPL-3.0-or-later
// The integration of a comet's motion: the conic where the planets are out
// of reach, for every kind of orbit; a century there and back; the same
// state for an instant whatever came before; and a comet that falls into
// the Sun.
#include "propagator/comet_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "astro/kepler.h"

namespace {

constexpr double kKilometresPerAu = 149597870.7;

void Ignore(std::string_view) {}

// Every planet a million AU away, for ever: the Sun alone.
PlanetTable FarPlanets() {
  std::vector<double> c(PlanetTable::CoefficientCount(), 0);
  std::size_t at = 0;
  for (int p = 0; p < kPlanetCount; ++p) {
    const std::size_t block = static_cast<std::size_t>(3 * kPlanetLayout[static_cast<std::size_t>(p)].coefficients);
    for (int b = 0; b < BlockCount(p); ++b, at += block) c[at] = 1e6;
  }
  return PlanetTable(std::move(c));
}

PlanetFields& Installed() {
  if (InstalledPlanetTable() == nullptr) throw std::runtime_error(PlanetTableProblem());
  return InstalledPlanetFields();
}

double Apart(const Vector3& a, const Vector3& b) { return Length({a.x - b.x, a.y - b.y, a.z - b.z}); }

// The conic of the elements, for the Sun alone.
struct Conic {
  const char* what;
  double q, e;
  double from, to;  // days from perihelion
};

TEST(CometMotion, FollowsTheConicOfEveryKindOfOrbitWhereThePlanetsAreOutOfReach) {
  const PlanetTable far_table = FarPlanets();
  PlanetFields far(far_table);
  const Matrix3 pqr = GaussianVectors(40, 30, 70);
  const double perihelion = 60000;
  const Conic conics[] = {
      {"an ellipse", 1, 0.5, -400, 2000},    {"a sungrazer, q 0.01 AU", 0.01, 0.9999, -20, 30},
      {"a parabola", 0.5, 1, -300, 300},     {"a near-parabolic ellipse", 2.5, 0.995, -600, 900},
      {"a hyperbola", 1.2, 1.15, -500, 700},
  };
  const auto state = [&](const Conic& c, double days) {
    return KeplerPosition(0, days / 36525, c.q, c.e, pqr, Ignore);
  };
  for (const Conic& c : conics) {
    SCOPED_TRACE(c.what);
    CometMotion motion(far, perihelion + c.from, state(c, c.from));
    double worst = 0;
    for (int i = 1; i <= 50; ++i) {
      const double days = c.from + (c.to - c.from) * i / 50.0;
      const std::optional<StateVector> at = motion.At(perihelion + days);
      ASSERT_TRUE(at.has_value()) << days;
      const StateVector conic = state(c, days);
      worst = std::max(worst, Apart(at->position, conic.position) / Length(conic.position));
      EXPECT_LT(Apart(at->velocity, conic.velocity), 1e-7 * Length(conic.velocity)) << days;
    }
    // Between the steps, the interpolation keeps to a few 1e-9 of the
    // distance.
    EXPECT_LT(worst, 5e-9);
  }
}

// A century under the planets, and back from the state at its end: within
// a kilometre of where it began. The comet keeps out of the planets' way,
// on the orbit of a main-belt comet, as one that passes close to a planet
// takes every error of the way out magnified on the way back; the century
// ends at an edge of the planets' blocks, where a step of the integration
// ends too, so that the way back starts from the integration's own state.
TEST(CometMotion, ACenturyThereAndBackReturnsWithinAKilometre) {
  PlanetFields& planets = Installed();
  const StateVector start = KeplerPosition(0, 0.02, 2.6, 0.15, GaussianVectors(200, 5, 30), Ignore);
  const double from = kTableFirstMjd, to = from + 2283 * 16;  // 1900 to 2000
  CometMotion there(planets, from, start);
  const std::optional<StateVector> end = there.At(to);
  ASSERT_TRUE(end.has_value());
  CometMotion back(planets, to, *end);
  const std::optional<StateVector> again = back.At(from);
  ASSERT_TRUE(again.has_value());
  EXPECT_LT(Apart(again->position, start.position) * kKilometresPerAu, 1);
  // Not by staying put: it went round 18 times.
  EXPECT_GT(Apart(end->position, start.position), 0.5);
  EXPECT_GT(there.Steps(), 2000u);
}

TEST(CometMotion, GivesAnInstantTheSameStateWhateverWasAskedBefore) {
  PlanetFields& planets = Installed();
  const StateVector start{{2.5, 0.3, 0.1}, {-0.001, 0.0105, 0.001}};
  CometMotion forwards(planets, 60000, start), backwards(planets, 60000, start);
  const double instants[] = {60000, 60000.5, 60011.25, 60400, 59500, 59999.9};
  std::vector<StateVector> first;
  for (const double mjd : instants) first.push_back(*forwards.At(mjd));
  for (int i = 5; i >= 0; --i) {
    const StateVector again = *backwards.At(instants[i]);
    const StateVector& then = first[static_cast<std::size_t>(i)];
    EXPECT_EQ(again.position.x, then.position.x) << instants[i];
    EXPECT_EQ(again.position.y, then.position.y);
    EXPECT_EQ(again.velocity.z, then.velocity.z);
  }
  EXPECT_EQ(first[0].position.x, start.position.x);
}

// Straight at the Sun from 1 AU, at rest: the steps shrink until the
// integration gives up, and says so by giving nothing from there on; the
// way there holds.
TEST(CometMotion, ACometThatFallsIntoTheSunEndsItsWalk) {
  CometMotion motion(Installed(), 60000, {{1, 0, 0}, {0, 0, 0}});
  EXPECT_FALSE(motion.At(60100).has_value());
  EXPECT_FALSE(motion.At(60200).has_value());
  const std::optional<StateVector> falling = motion.At(60030);
  ASSERT_TRUE(falling.has_value());
  EXPECT_LT(falling->position.x, 1);
  // Nor a state that is none.
  CometMotion none(Installed(), 60000, {{NAN, 0, 0}, {0, 0, 0}});
  EXPECT_FALSE(none.At(60001).has_value());
}

TEST(CometMotion, CoversTheTableAlone) {
  CometMotion motion(Installed(), 60000, {{2.5, 0.3, 0.1}, {-0.001, 0.0105, 0.001}});
  EXPECT_TRUE(motion.Covers(kTableFirstMjd));
  EXPECT_TRUE(motion.Covers(kTableFirstMjd + kTableDays));
  EXPECT_FALSE(motion.Covers(kTableFirstMjd - 1));
  EXPECT_FALSE(CometMotion(Installed(), kTableFirstMjd - 1, {{2.5, 0, 0}, {0, 0.01, 0}}).Covers(60000));
}

}  // namespace
