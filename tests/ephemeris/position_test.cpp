// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "elements/comet_record.h"
#include "ephemeris/request.h"
#include "platform/real48.h"
#include "reference_positions.h"
#include "support/close_approach.h"

namespace {

// Checks positions computed from stored comet elements against an independent reference, and the
// magnitude law, its bound on change, the apparent motion and the sexagesimal split against worked
// values. A record goes through OrbitSetupFrom to an orbit, and CometPositionAt turns that and a
// time in centuries into a position, passing any messages to a callback. The tests hold their own
// records and share no variables, so their order does not matter.
TEST(CometPosition, AgreesWithARigorousTwoBodyReference) {
  const std::vector<Reference> references = ReadReferences();
  // ReadReferences returns an empty list if the file cannot be opened and skips lines without 15
  // fields, so without this floor the loop could pass with nothing compared.
  ASSERT_GE(references.size(), 40u);
  for (const Reference& r : references) {
    SCOPED_TRACE(r.name + " at MJD " + std::to_string(r.mjd));
    std::string messages;
    const CometPosition p = CometPositionAt(OrbitSetupFrom(r.comet), CenturiesFromMjd(r.mjd), 0,
                                            [&](std::string_view text) { messages += text; });
    EXPECT_EQ(messages, "");
    double d_ra = p.ra * 15 - r.ra_degrees;
    // Takes off whole turns so that two nearby directions on either side of 0 h compare as close:
    // 359.9999 - 0.0001 = 359.9998 degrees becomes -0.0002.
    d_ra -= 360 * std::round(d_ra / 360);
    // A degree of right ascension shrinks on the sky with the cosine of the declination; unscaled,
    // the 10 arcsecond limit would be too strict near the poles.
    const double ra_arcsec = d_ra * 3600 * std::cos(r.dec_degrees * M_PI / 180);
    EXPECT_LT(std::fabs(ra_arcsec), 10);
    EXPECT_LT(std::fabs((p.dec - r.dec_degrees) * 3600), 10);
    EXPECT_LT(std::fabs(p.earth_distance - r.earth_distance), 1e-5);
    EXPECT_LT(std::fabs(p.sun_distance - r.sun_distance), 1e-5);
  }
}

TEST(LawMagnitude, FromTheTwoDistancesWithLog10eAs0434) {
  // m = M0 + 5 log delta + 2.5 N log r; the figures differ from those of the
  // exact log10 e in the fourth decimal.
  struct Case {
    double m0, n, delta, r, m;
  };
  // With ln in place of log10, the first case is 6 + 0.434 * (5 ln 2 + 10 ln 0.5) = 6 - 1.50413 =
  // 4.49587. In the second both logarithms are 0, which leaves m0 whatever the constant.
  for (const Case& c : {Case{6, 4, 2, 0.5, 4.4958706}, Case{5.5, 2.5, 1, 1, 5.5}, Case{10, 4, 0.1, 3, 9.7713677}})
    EXPECT_NEAR(LawMagnitude(c.m0, c.n, c.delta, c.r), c.m, 1e-7) << c.delta << " " << c.r;
}

TEST(CometPosition, MagnitudeOfTheLawAtTheLightTimeDistance) {
  CometRecord comet;
  comet.equinox = 2000;
  comet.perihelion_year = 2000;
  comet.perihelion_month = 1;
  comet.perihelion_day = 1.5;
  comet.perihelion_distance = 1;
  comet.eccentricity = 0.5;
  comet.inclination = 10;
  comet.magnitude_m0 = 6;
  comet.magnitude_n = 4;
  const CometPosition p = CometPositionAt(OrbitSetupFrom(comet), 0.01, 0, [](std::string_view) {});
  EXPECT_DOUBLE_EQ(p.magnitude, LawMagnitude(6, 4, p.earth_distance, p.sun_distance));
  // Unless the two distances differ here, the comparison above could not tell which of them the
  // law was given.
  EXPECT_NE(p.earth_distance, p.geometric_distance);
}

// Whatever the orbit, the magnitude a day or less away stays within the
// bound; near the Earth it changes by magnitudes, far out by hundredths.
TEST(LawMagnitudeChange, BoundsTheChangeOfEveryKindOfOrbit) {
  const double t0 = MjdFromDate(20, 10, 2024, 21);
  // Builds a comet whose perihelion lies days_to_perihelion after t0 (negative for one already
  // past), then replaces its shape. The lambda captures nothing and so repeats the date of t0; the
  // two must stay the same.
  const auto comet = [](double q, double e, double days_to_perihelion, double n) {
    CometRecord c = CometPassingTheEarth(MjdFromDate(20, 10, 2024, 21) + days_to_perihelion, 0);
    c.perihelion_distance = Real48Round(q);
    c.eccentricity = Real48Round(e);
    c.arg_perihelion = 30;
    c.inclination = 20;
    c.magnitude_n = n;
    return c;
  };
  struct Case {
    const char* what;
    CometRecord comet;
    // The least change keeps a case from passing on a comet that hardly varies, and the most bound
    // keeps the bound from being uselessly wide; INFINITY waives the latter.
    double least_change, most_bound;  // over the half day after t0
  };
  const Case cases[] = {
      {"a fast comet 0.01 AU from the Earth", CometPassingTheEarth(t0 + 0.5, 0.01), 0.5, INFINITY},
      {"a sungrazer at perihelion", comet(0.006, 0.9999, 0.1, 4), 0.1, INFINITY},
      {"a hyperbolic comet", comet(1.2, 1.05, -20, 3), 0, 0.1},
      {"a short-period comet out at 5 AU", comet(4.5, 0.3, 900, 4), 0, 0.02},
      {"a comet that fades towards perihelion", comet(0.8, 0.99, 40, -2), 0, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OrbitSetup orbit = OrbitSetupFrom(c.comet);
    const OutputFrame frame = OutputFrameOf(orbit, CenturiesFromEquinox(2000));
    const auto at = [&](double mjd) { return SunSeenFromEarth(CenturiesFromMjd(mjd), CenturiesFromEquinox(2000)); };
    const SunFromEarth sun0 = at(t0);
    const CometPosition p0 = CometPositionAt(orbit, frame, sun0, [](std::string_view) {});
    double half_day_change = 0;
    // The value 0.5 must stay in this list: without it half_day_change remains 0 and the cases
    // with a positive least_change fail.
    for (const double days : {-1.0, -0.3, -0.01, 0.01, 0.1, 0.25, 0.5, 1.0}) {
      const SunFromEarth sun = at(t0 + days);
      const CometPosition p = CometPositionAt(orbit, frame, sun, [](std::string_view) {});
      const Vector3 &a = sun0.earth_to_sun, &b = sun.earth_to_sun;
      // The last argument is how far the Earth moved relative to the Sun between the two times,
      // the length of the difference of the two Earth-to-Sun vectors.
      const double bound = LawMagnitudeChange(orbit, p0, days, Length({b.x - a.x, b.y - a.y, b.z - a.z}));
      EXPECT_LE(std::fabs(p.magnitude - p0.magnitude), bound) << days;
      if (days == 0.5) {
        half_day_change = std::fabs(p.magnitude - p0.magnitude);
        EXPECT_LE(bound, c.most_bound);
      }
    }
    EXPECT_GE(half_day_change, c.least_change);
  }
  CometRecord none = comet(1, 0.5, 0, 4);
  none.perihelion_distance = 0;
  // A perihelion distance of 0 gives no orbit to bound, so the answer is infinity and not a small
  // number that would pass for a real limit.
  EXPECT_EQ(LawMagnitudeChange(OrbitSetupFrom(none), CometPosition{}, 0.5, 0.01), INFINITY);
}

TEST(ApparentMotion, PositionAngleByDirection) {
  struct Case {
    double ra0, dec0, ra1, dec1;
    // Where low equals high the angle must be exact, as along the four main directions.
    double low, high;  // the angle lies in [low, high]
  };
  const Case cases[] = {
      {10, 10, 10.01, 10.1, 0.001, 89.999},    // north-east
      {10, 10, 10.01, 9.9, 90.001, 179.999},   // south-east
      {10, 10, 9.99, 9.9, 180.001, 269.999},   // south-west
      {10, 10, 9.99, 10.1, 270.001, 359.999},  // north-west
      {10, 10, 10.01, 10, 90, 90},             // due east
      {10, 10, 9.99, 10, 270, 270},            // due west
      {10, 10, 10, 10.1, 0, 0},                // due north
      {10, 10, 10, 9.9, 180, 180},             // due south
      {10, 10, 10, 10, 0, 0},                  // standing still
      {23.9, 5, 0.1, 5, 90, 90},               // eastwards across 0 h
      {0.1, 5, 23.9, 5, 270, 270},             // westwards across 0 h
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ra0 << " " << c.dec0 << " -> " << c.ra1 << " " << c.dec1);
    const ApparentMotion m = MotionBetween(c.ra0, c.dec0, c.ra1, c.dec1, 1);
    EXPECT_GE(m.position_angle, c.low);
    EXPECT_LE(m.position_angle, c.high);
    // Standing still must give a motion that is a finite number, with no division by a zero
    // distance.
    EXPECT_TRUE(std::isfinite(m.apparent_motion));
  }
}

TEST(ApparentMotion, ArcsecondsPerHour) {
  // 0.2 h of RA at declination 5 deg in one day, the short way across 0 h:
  // 0.2 * 15 * 3600 * cos 5 deg / 24 arcseconds per hour; two days halve it.
  const double expected = 0.2 * 15 * 3600 * std::cos(5 * M_PI / 180) / 24;
  EXPECT_NEAR(MotionBetween(23.9, 5, 0.1, 5, 1).apparent_motion, expected, 1e-9);
  EXPECT_NEAR(MotionBetween(0.1, 5, 23.9, 5, 2).apparent_motion, expected / 2, 1e-9);
  // One degree of declination in one day: 150 arcseconds per hour.
  EXPECT_NEAR(MotionBetween(3, -1, 3, 0, 1).apparent_motion, 150, 1e-9);
}

TEST(SexagesimalParts, SignRule) {
  struct Case {
    double value;
    int whole, minutes, seconds;
  };
  const Case cases[] = {
      {12.5, 12, 30, 0},         {-25.5, -25, 30, 0},    {-(30 + 10.5 / 60) / 60, 0, -30, -10},
      {-10.5 / 3600, 0, 0, -10}, {23.99999, 23, 59, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const SexagesimalParts parts = SplitPosition(c.value);
    EXPECT_EQ(parts.whole, c.whole);
    EXPECT_EQ(parts.minutes, c.minutes);
    EXPECT_EQ(parts.seconds, c.seconds);
  }
}

}  // namespace
