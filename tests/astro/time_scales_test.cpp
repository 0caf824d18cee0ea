// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/time_scales.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/calendar.h"

namespace {

// Delta T as the Earth's rotation measured it (IERS, at the start of each
// year), which the polynomials follow to a second from 1900 to 2005.
TEST(DeltaT, FollowsTheMeasuredValuesOfTheLastCentury) {
  struct Case {
    std::int16_t year;
    double seconds;
  };
  for (const Case& c : {Case{1900, -2.7},
                        {1910, 10.4},
                        {1920, 21.2},
                        {1930, 24.0},
                        {1940, 24.3},
                        {1950, 29.1},
                        {1960, 33.2},
                        {1970, 40.2},
                        {1980, 50.5},
                        {1990, 56.9},
                        {2000, 63.8},
                        {2005, 64.7}})
    EXPECT_NEAR(DeltaT(MjdFromDate(1, 1, c.year, 0)), c.seconds, 1.0) << c.year;
}

// The pieces of the polynomials meet within a second, the parabola of the
// far past and future among them.
TEST(DeltaT, ThePiecesMeet) {
  for (const double year : {-500.0, 500.0, 1600.0, 1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0, 1961.0, 1986.0,
                            2005.0, 2050.0, 2150.0}) {
    const double mjd = 51544.5 + (year - 2000) * 365.25;
    EXPECT_NEAR(DeltaT(mjd - 1e-6), DeltaT(mjd + 1e-6), 1.0) << year;
  }
  // Years far from the measurements take the parabola: an hour by -1000,
  // 20 minutes by 2500.
  EXPECT_NEAR(DeltaT(51544.5 - 3000 * 365.25), 32 * 28.2 * 28.2 - 20, 1);
  EXPECT_NEAR(DeltaT(51544.5 + 500 * 365.25), 32 * 6.8 * 6.8 - 20, 1);
}

TEST(DeltaT, TerrestrialTimeIsUniversalTimeAndDeltaT) {
  const double mjd = MjdFromDate(20, 10, 2024, 21.5);
  EXPECT_DOUBLE_EQ(TerrestrialMjd(mjd), mjd + DeltaT(mjd) / 86400);
  EXPECT_NEAR(TerrestrialCenturies(CenturiesFromMjd(mjd)), CenturiesFromMjd(TerrestrialMjd(mjd)), 1e-15);
  // About 74 s in 2024 (the Earth's own was 69 s).
  EXPECT_NEAR(DeltaT(mjd), 74, 1);
}

}  // namespace
