// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/kepler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "line_collector.h"

namespace {

constexpr double kDay = 1.0 / 36525;  // one day in centuries
constexpr Matrix3 kUnit = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

struct EccanomCase {
  double m, e, anomaly, tolerance;
  int corrections;
};

// The last two start from E = pi, as every e >= 0.8 does.
constexpr EccanomCase kEccanom[] = {
    {0, 0.5, 0, 0, 0},
    {90, 0.5, 115.7936, 5e-5, 4},
    {-30, 0.9, 279.080, 5e-4, 5},
    {359.9, 0.99, 352.2961, 5e-5, 10},
    {720 + 90, 0.5, 115.7936, 5e-5, 4},
};

TEST(Kepler, EccanomSolvesKeplersEquation) {
  for (const EccanomCase& c : kEccanom) {
    SCOPED_TRACE(testing::Message() << "m " << c.m << " e " << c.e);
    LineCollector messages;
    const AnomalySolution s = ECCANOM(c.m, c.e, messages);
    EXPECT_NEAR(s.anomaly, c.anomaly, c.tolerance);
    EXPECT_EQ(s.corrections, c.corrections);
    EXPECT_TRUE(messages.lines.empty());
  }
}

TEST(Kepler, SolversThatDoNotConvergeSayOneLineAndGoOn) {
  LineCollector messages;
  // Starting from pi, Newton's method crawls towards E = 0 when e is near 1.
  const AnomalySolution ecc = ECCANOM(0, 0.9999, messages);
  EXPECT_EQ(ecc.corrections, 15);
  EXPECT_NEAR(ecc.anomaly, 0, 1e-6);
  // The derivative e cosh H - 1 vanishes at H = 0 when e is 1 + 1e-6.
  const AnomalySolution hyp = HYPANOM(0, 1.000001, messages);
  EXPECT_EQ(hyp.corrections, 15);
  EXPECT_TRUE(std::isfinite(hyp.anomaly));
  // PARAB far from e = 1 and from perihelion.
  const OrbitPlaneState par = PARAB(0, 1000 * kDay, 1, 0.5, messages);
  EXPECT_EQ(par.iterations, 16);
  EXPECT_TRUE(std::isfinite(par.x) && std::isfinite(par.y));
  EXPECT_EQ(messages.lines,
            (std::vector<std::string>{" Konvergenzprobleme in ECCANOM", " Konvergenzprobleme in HYPANOM",
                                      "Konvergenzprobleme in PARAB"}));
}

TEST(Kepler, ParabBeyondTheStumpffSeriesSaysSoAndStaysFinite) {
  // A year before perihelion of a sungrazing hyperbola the passes drift
  // apart until the series would have to sum terms beyond any double.
  const StumpffValues far = StumpffFunctions(-1e6);
  EXPECT_FALSE(far.summed);
  EXPECT_TRUE(StumpffFunctions(-8).summed);
  LineCollector messages;
  const OrbitPlaneState p = PARAB(0, -365.25 * kDay, 0.001, 1.05, messages);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.vx) && std::isfinite(p.vy));
  EXPECT_EQ(messages.lines, std::vector<std::string>{"Konvergenzprobleme in PARAB"});
}

struct OrbitCase {
  double q, e, days;
  double x, y, vx, vy;  // orbit plane; NAN where no reference value is given
  double position_tolerance, velocity_tolerance;
  int iterations;
};

// With the unit matrix KeplerPosition gives the orbit-plane values.
const OrbitCase kOrbits[] = {
    {1, 1, 0, 1, 0, 0, 0.0243274, 1e-12, 5e-8, 1},
    {1, 1, 100, 0.116888, 1.879480, -0.0121403, 0.0129187, 5e-7, 5e-8, 1},
    {1, 0.5, 100, 0.0138535, 1.493009, -0.0140449, 0.00715305, 5e-7, 5e-8, -1},
    {1, 1.5, 100, 0.190187, 2.206538, NAN, NAN, 5e-7, 0, -1},
};

TEST(Kepler, OrbitPlaneReferenceValues) {
  for (const OrbitCase& c : kOrbits) {
    SCOPED_TRACE(testing::Message() << "q " << c.q << " e " << c.e << " days " << c.days);
    LineCollector messages;
    const StateVector s = KeplerPosition(0, c.days * kDay, c.q, c.e, kUnit, messages);
    EXPECT_NEAR(s.position.x, c.x, c.position_tolerance);
    EXPECT_NEAR(s.position.y, c.y, c.position_tolerance);
    EXPECT_EQ(s.position.z, 0);
    if (!std::isnan(c.vx)) {
      EXPECT_NEAR(s.velocity.x, c.vx, c.velocity_tolerance);
      EXPECT_NEAR(s.velocity.y, c.vy, c.velocity_tolerance);
    }
    if (c.iterations >= 0) {
      EXPECT_EQ(PARAB(0, c.days * kDay, c.q, c.e, messages).iterations, c.iterations);
    }
    EXPECT_TRUE(messages.lines.empty());
  }
}

struct ChoiceCase {
  double q, e, days;
  bool parab;
};

// PARAB for |1 - e| < 0.1 while the mean anomaly is below 5 deg and above
// -90 deg (any time for e = 1); for e = 0.99 and q = 1 that is up to about
// 5073 days after perihelion.
constexpr ChoiceCase kChoices[] = {
    {1, 1, 100, true},      {1, 1, -100, true},      {1, 1, 20000, true},    {1, 0.95, -3000, true},
    {1, 0.99, 5000, true},  {1, 0.99, 5150, false},  {1, 1.05, -3000, true}, {1, 1.05, 3000, false},
    {1, 0.5, 100, false},   {1, 0.5, -100, false},   {1, 0.85, -100, false}, {1, 1.5, 100, false},
    {1, 0.95, -8000, true}, {1, 0.95, -8400, false},  // -90 deg is 8162 days before perihelion
    {1, 1.05, -8000, true}, {1, 1.05, -8400, false},  // and 8144 days for the hyperbola
    {1, 1, -1e6, true},
};

TEST(Kepler, KeplerPositionChoosesItsSolver) {
  for (const ChoiceCase& c : kChoices) {
    SCOPED_TRACE(testing::Message() << "q " << c.q << " e " << c.e << " days " << c.days);
    LineCollector messages;
    const StateVector s = KeplerPosition(0, c.days * kDay, c.q, c.e, kUnit, messages);
    const OrbitPlaneState p = PARAB(0, c.days * kDay, c.q, c.e, messages);
    const bool same = s.position.x == p.x && s.position.y == p.y && s.velocity.x == p.vx && s.velocity.y == p.vy;
    EXPECT_EQ(same, c.parab);
  }
}

// Elements of a short-period comet used a revolution or two before their
// perihelion must give the same places one period apart.
TEST(Kepler, NearParabolicEllipseRepeatsItselfRevolutionsBeforePerihelion) {
  LineCollector messages;
  const double q = 0.3, e = 0.9, a = q / (1 - e);
  const double period_days = 2 * std::numbers::pi * std::sqrt(a * a * a) / kGaussK;
  const Matrix3 pqr = GaussianVectors(40, 12, 200);
  for (const double days : {-100.0, -700.0}) {
    const StateVector now = KeplerPosition(0, days * kDay, q, e, pqr, messages);
    for (const int revolutions : {1, 2}) {
      const StateVector earlier = KeplerPosition(0, (days - revolutions * period_days) * kDay, q, e, pqr, messages);
      EXPECT_NEAR(earlier.position.x, now.position.x, 1e-7) << days << " " << revolutions;
      EXPECT_NEAR(earlier.position.y, now.position.y, 1e-7) << days << " " << revolutions;
      EXPECT_NEAR(earlier.position.z, now.position.z, 1e-7) << days << " " << revolutions;
    }
  }
  EXPECT_TRUE(messages.lines.empty());
}

TEST(Kepler, ParabConvergesBeforePerihelionOfAnEllipse) {
  LineCollector messages;
  const OrbitPlaneState p = PARAB(0, -3000 * kDay, 1, 0.95, messages);
  EXPECT_GE(p.iterations, 8);
  EXPECT_LE(p.iterations, 12);
  EXPECT_TRUE(messages.lines.empty());
}

// Where KeplerPosition hands over from the near-parabolic solver to the
// Newton solvers, at a mean anomaly of 5 deg after perihelion, and beyond,
// they describe the same orbit: for q = 1 the handover comes about 5073 days
// after perihelion at e = 0.99 and 454 days after it at e = 1.05.
TEST(Kepler, SolversAgreeWhereTheirDomainsMeet) {
  LineCollector messages;
  const double q = 1;
  for (const double days : {1000.0, 4000.0, 5073.0, 5200.0, 10000.0, 20000.0}) {
    SCOPED_TRACE(days);
    const double e = 0.99;
    const double a = q / (1 - e);
    const double m = kGaussK * days / std::sqrt(a * a * a) * 180 / std::numbers::pi;
    const OrbitPlaneState near = PARAB(0, days * kDay, q, e, messages);
    const OrbitPlaneState ellipse = EllipticOrbit(m, a, e, messages);
    EXPECT_NEAR(near.x, ellipse.x, 1e-8);
    EXPECT_NEAR(near.y, ellipse.y, 1e-8);
    EXPECT_NEAR(near.vx, ellipse.vx, 1e-10);
    EXPECT_NEAR(near.vy, ellipse.vy, 1e-10);
  }
  for (const double days : {100.0, 454.0, 1000.0, 4000.0}) {
    SCOPED_TRACE(days);
    const double e = 1.05;
    const OrbitPlaneState near = PARAB(0, days * kDay, q, e, messages);
    const OrbitPlaneState hyperbola = HyperbolicOrbit(0, days * kDay, q / (e - 1), e, messages);
    EXPECT_NEAR(near.x, hyperbola.x, 1e-8);
    EXPECT_NEAR(near.y, hyperbola.y, 1e-8);
    EXPECT_NEAR(near.vx, hyperbola.vx, 1e-10);
    EXPECT_NEAR(near.vy, hyperbola.vy, 1e-10);
  }
  EXPECT_TRUE(messages.lines.empty());
}

// Along any orbit the energy v^2/2 - k^2/r is -k^2 (1 - e) / (2 q), and the
// angular momentum r x v has length k sqrt(q (1 + e)) and points along the
// orbit's pole R, the third column of the orientation matrix.
TEST(Kepler, KeplerPositionConservesEnergyAndAngularMomentum) {
  const Matrix3 pqr = GaussianVectors(30, 60, 120);
  const Vector3 pole{pqr[0][2], pqr[1][2], pqr[2][2]};
  for (const double e : {0.2, 0.85, 0.99, 1.0, 1.05, 1.5}) {
    for (const double q : {0.5, 2.5}) {
      const double k2 = kGaussK * kGaussK;
      const double energy = -k2 * (1 - e) / (2 * q);
      const double momentum = kGaussK * std::sqrt(q * (1 + e));
      for (double days = -4000; days <= 4000; days += 250) {
        SCOPED_TRACE(testing::Message() << "e " << e << " q " << q << " days " << days);
        LineCollector messages;
        const StateVector s = KeplerPosition(0.1, 0.1 + days * kDay, q, e, pqr, messages);
        const double r = Length(s.position);
        const double v = Length(s.velocity);
        EXPECT_NEAR((v * v / 2 - k2 / r) / k2, energy / k2, 1e-9);
        const Vector3 h = Cross(s.position, s.velocity);
        EXPECT_NEAR(Length(h) / momentum, 1, 1e-9);
        EXPECT_NEAR(h.x / Length(h), pole.x, 1e-9);
        EXPECT_NEAR(h.y / Length(h), pole.y, 1e-9);
        EXPECT_NEAR(h.z / Length(h), pole.z, 1e-9);
        EXPECT_TRUE(messages.lines.empty());
      }
    }
  }
}

// Orbits at the edges of what the elements admit (0 < q < 11, 0 < e < 1.2):
// a sungrazer on a hyperbola, eccentricities just either side of 1, near and
// far from perihelion, and 1000 years away. Each comes out of KeplerPosition
// without a message, with the energy and the angular momentum of its orbit.
struct HardOrbit {
  double q, e, years;
};
constexpr HardOrbit kHardOrbits[] = {
    {0.001, 1.05, -1},    {0.001, 1.05, -0.001}, {0.001, 1.0000001, -1}, {0.001, 0.9999999, -1},
    {1, 1.0000001, 1000}, {1, 0.9999999, -1000}, {10, 1.19, -1000},      {10, 1.19, 1000},
    {1, 0.999999, 0.01},  {1, 0.999999, 1000},   {1, 0.999999, -1000},   {0.001, 0.999999, 1000},
    {0.001, 1.19, -1000}, {0.001, 1, -1000},     {0.001, 1.0999, -1000}, {0.001, 0.9001, -1000},
};

TEST(Kepler, HardOrbitsAreSolved) {
  const Matrix3 pqr = GaussianVectors(30, 60, 120);
  const double k2 = kGaussK * kGaussK;
  for (const HardOrbit& c : kHardOrbits) {
    SCOPED_TRACE(testing::Message() << "q " << c.q << " e " << c.e << " years " << c.years);
    LineCollector messages;
    const StateVector s = KeplerPosition(0, c.years * 365.25 * kDay, c.q, c.e, pqr, messages);
    const double r = Length(s.position);
    const double v = Length(s.velocity);
    ASSERT_TRUE(std::isfinite(r) && std::isfinite(v));
    // The energy to 1e-9 of its two terms, the momentum to 1e-7.
    EXPECT_NEAR(v * v / 2 / k2 - 1 / r, -(1 - c.e) / (2 * c.q), 1e-9 * (v * v / 2 / k2 + 1 / r));
    EXPECT_NEAR(Length(Cross(s.position, s.velocity)) / (kGaussK * std::sqrt(c.q * (1 + c.e))), 1, 1e-7);
    EXPECT_TRUE(messages.lines.empty());
  }
}

// No solver may hang or leave the finite numbers that the ephemeris turns
// into whole hours and degrees: a coarse grid over the admitted elements and
// fifty years either side of perihelion.
TEST(Kepler, EveryPositionIsFinite) {
  const Matrix3 pqr = GaussianVectors(30, 60, 120);
  LineCollector messages;
  for (const double q : {0.001, 0.01, 0.1, 1.0, 10.0}) {
    for (const double e : {0.01, 0.5, 0.9, 0.99, 0.999999, 1.0, 1.000001, 1.01, 1.05, 1.1, 1.19}) {
      for (double years = -50; years <= 50; years += 1) {
        const StateVector s = KeplerPosition(0, years * 365.25 * kDay, q, e, pqr, messages);
        ASSERT_TRUE(std::isfinite(Length(s.position)) && std::isfinite(Length(s.velocity)))
            << "q " << q << " e " << e << " years " << years;
      }
    }
  }
}

TEST(Kepler, GaussianVectors) {
  const Matrix3 unit = GaussianVectors(0, 0, 0);
  const Matrix3 node90 = GaussianVectors(90, 0, 0);
  // Columns P, Q, R of the node at 90 deg: (0, 1, 0), (-1, 0, 0), (0, 0, 1).
  constexpr Matrix3 kNode90 = {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(unit[i][j], kUnit[i][j], 1e-12) << i << j;
      EXPECT_NEAR(node90[i][j], kNode90[i][j], 1e-7) << i << j;
    }
  }
}

TEST(Kepler, StumpffSeriesAndCubeRoot) {
  const StumpffValues zero = StumpffFunctions(0);
  EXPECT_EQ(zero.c1, 1);
  EXPECT_EQ(zero.c2, 0.5);
  EXPECT_NEAR(zero.c3, 1.0 / 6, 1e-15);
  // Trigonometric for e2 > 0, hyperbolic for e2 < 0.
  const double x = 1.3;
  const StumpffValues pos = StumpffFunctions(x * x);
  EXPECT_NEAR(pos.c1, std::sin(x) / x, 1e-12);
  EXPECT_NEAR(pos.c2, (1 - std::cos(x)) / (x * x), 1e-12);
  EXPECT_NEAR(pos.c3, (x - std::sin(x)) / (x * x * x), 1e-12);
  const StumpffValues neg = StumpffFunctions(-x * x);
  EXPECT_NEAR(neg.c1, std::sinh(x) / x, 1e-12);
  EXPECT_NEAR(neg.c2, (std::cosh(x) - 1) / (x * x), 1e-12);
  EXPECT_NEAR(neg.c3, (std::sinh(x) - x) / (x * x * x), 1e-12);

  EXPECT_EQ(CubeRoot(0), 0);
  EXPECT_NEAR(CubeRoot(27), 3, 1e-14);
  EXPECT_NEAR(CubeRoot(1e-9), 1e-3, 1e-17);
}

}  // namespace
