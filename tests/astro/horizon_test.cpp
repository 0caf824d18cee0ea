// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/horizon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "astro/calendar.h"

namespace {

struct ArcSinCase {
  double x, degrees, tolerance;
};

constexpr ArcSinCase kArcSin[] = {
    {1, 90, 0},
    {-1, -90, 0},
    {0.00000005, 0.0000028648, 5e-11},
    {0, 0, 0},
    {0.5, 30, 1e-7},
    {-0.8660254037844386, -60, 1e-7},
    // Rounding can carry a sine just beyond 1, as at the zenith.
    {1 + std::numeric_limits<double>::epsilon(), 90, 0},
    {-1 - std::numeric_limits<double>::epsilon(), -90, 0},
};

TEST(Horizon, ArcSinDeg) {
  for (const ArcSinCase& c : kArcSin) {
    SCOPED_TRACE(c.x);
    EXPECT_NEAR(ArcSinDeg(c.x), c.degrees, c.tolerance);
  }
}

// Greenwich mean sidereal time from the linear expression of the
// Astronomical Almanac; it leaves out the quadratic term, 1.6 s four
// centuries from 2000.
double AlmanacGmst(double mjd) {
  const double gmst = std::fmod(18.697374558 + 24.06570982441908 * (mjd - 51544.5), 24);
  return gmst < 0 ? gmst + 24 : gmst;
}

TEST(Horizon, LocalSiderealTimeCountsTheLongitudeWestward) {
  for (const double mjd : {51544.0, 51544.5, 50000.3, -100840.25}) {
    for (const double longitude : {0.0, 15.0, -13.4, 180.0}) {
      SCOPED_TRACE(testing::Message() << "mjd " << mjd << " longitude " << longitude);
      const double expected = std::fmod(AlmanacGmst(mjd) - longitude / 15 + 48, 24);
      const double lst = LocalSiderealTime(mjd, longitude);
      EXPECT_GE(lst, 0);
      EXPECT_LT(lst, 24);
      EXPECT_NEAR(std::remainder(lst - expected, 24), 0, 2e-3);
    }
  }
  // 2000 January 1, 0 h UT at Greenwich: 6 h 39 min 52.27 s.
  EXPECT_NEAR(LocalSiderealTime(51544.0, 0), 6.6645194, 1e-6);
}

TEST(Horizon, AltitudeAtUpperCulmination) {
  for (const ObservingSite site : {ObservingSite{50, 10, 0}, ObservingSite{52.5, -13.4, -1}, ObservingSite{0, 0, 0}}) {
    SCOPED_TRACE(site.latitude);
    const double hour = 21.5;
    const double lst = LocalSiderealTime(MjdFromDate(21, 3, 1997, hour), site.longitude);
    EXPECT_NEAR(HorizonAltitude(21, 3, 1997, hour, lst, site.latitude, site), 90, 1e-5);
    EXPECT_NEAR(HorizonAltitude(21, 3, 1997, hour, lst, site.latitude - 90, site), 0, 1e-6);
    EXPECT_NEAR(HorizonAltitude(21, 3, 1997, hour, lst, site.latitude - 30, site), 60, 1e-6);
    // Twelve hours away in hour angle a star stands at its lower culmination,
    // latitude + declination - 90.
    EXPECT_NEAR(HorizonAltitude(21, 3, 1997, hour, lst + 12, site.latitude + 10, site), 2 * site.latitude - 80, 1e-6);
  }
}

}  // namespace
