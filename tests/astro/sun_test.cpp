// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kRad = std::numbers::pi / 180;

TEST(Sun, ReferenceValues) {
  const SunCoordinates t0 = SunPosition(0);  // 2000 January 1.5
  EXPECT_NEAR(t0.l, 280.3775, 5e-5);
  EXPECT_NEAR(t0.b, 0.00021, 5e-6);
  EXPECT_NEAR(t0.r, 0.983327, 5e-7);
  const SunCoordinates t1950 = SunPosition(-0.5);  // 1950 January 1.0
  EXPECT_NEAR(t1950.l, 280.011, 5e-4);
  EXPECT_NEAR(t1950.r, 0.983243, 5e-7);
  // Shortly before 2000.0 the longitude comes out as a negative equivalent.
  EXPECT_NEAR(SunPosition(-0.01893).l, -39.89, 5e-3);
}

// The sums add every term in turn, in table order, each product onto the sum
// so far; regrouping them changes the last bits. These values come from an
// independent term-by-term evaluation in IEEE double with the same C library
// sine and cosine.
TEST(Sun, SeriesAddedTermByTermInTableOrder) {
  struct Exact {
    double t, l, b, r;
  };
  for (const Exact& c : {Exact{-0.5, 0x1.1802d3c437d93p+8, -0x1.e40b8aa3e2aabp-18, 0x1.f76ba9ac80f75p-1},
                         Exact{0.2345, 0x1.4d3e126614b9fp+6, 0x1.f6a8b6db1dd2bp-15, 0x1.040294c23b482p+0}}) {
    SCOPED_TRACE(c.t);
    const SunCoordinates sun = SunPosition(c.t);
    EXPECT_EQ(sun.l, c.l);
    EXPECT_EQ(sun.b, c.b);
    EXPECT_EQ(sun.r, c.r);
  }
}

// Meeus' low-accuracy Sun (Astronomical Algorithms, ch. 25): geometric
// longitude of the mean equinox of date to 0.01 deg, the distance from the
// unperturbed ellipse.
struct MeeusSun {
  double l, r;
};
MeeusSun LowAccuracySun(double t) {
  const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
  const double m = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
  const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m * kRad) +
                   (0.019993 - 0.000101 * t) * std::sin(2 * m * kRad) + 0.000289 * std::sin(3 * m * kRad);
  const double e = 0.016708634 - 0.000042037 * t - 0.0000001267 * t * t;
  return {l0 + c, 1.000001018 * (1 - e * e) / (1 + e * std::cos((m + c) * kRad))};
}

TEST(Sun, AgreesWithAnIndependentTheoryWhateverTheSignOfItsLongitude) {
  for (const double t : {-2.0, -0.5, -0.01893, 0.0, 0.0123, 0.37, 1.0}) {
    SCOPED_TRACE(t);
    const SunCoordinates sun = SunPosition(t);
    const MeeusSun reference = LowAccuracySun(t);
    EXPECT_NEAR(std::sin(sun.l * kRad), std::sin(reference.l * kRad), 2e-4);
    EXPECT_NEAR(std::cos(sun.l * kRad), std::cos(reference.l * kRad), 2e-4);
    EXPECT_NEAR(sun.r, reference.r, 1e-4);
    EXPECT_LT(std::abs(sun.b), 0.0003);
  }
}

TEST(Sun, CombineCosSinIsTheAdditionTheorem) {
  const CosSin sum = CombineCosSin(std::cos(0.4), std::sin(0.4), std::cos(1.1), std::sin(1.1));
  EXPECT_NEAR(sum.c, std::cos(1.5), 1e-15);
  EXPECT_NEAR(sum.s, std::sin(1.5), 1e-15);
}

TEST(Sun, CosSinOfAgreesWithTheLibrary) {
  // Arguments spread over the range it serves, each side of every quarter
  // turn it takes off, and beyond the range, where the library answers.
  std::vector<double> arguments;
  for (int i = -200000; i <= 200000; ++i) arguments.push_back(i * 0.2500013);
  for (int quarter = -4000; quarter <= 4000; ++quarter) {
    const double at = quarter * std::numbers::pi / 4;
    arguments.insert(arguments.end(), {std::nextafter(at, -1e9), at, std::nextafter(at, 1e9)});
  }
  arguments.insert(arguments.end(), {0.0, -0.0, 1e-300, 99999.9, -99999.9, 1e5, 3e7, -1e300});
  for (const double x : arguments) {
    const CosSin both = CosSinOf(x);
    ASSERT_NEAR(both.c, std::cos(x), 1.2e-16) << x;
    ASSERT_NEAR(both.s, std::sin(x), 1.2e-16) << x;
  }
  EXPECT_TRUE(std::isnan(CosSinOf(std::nan("")).s));
}

}  // namespace
