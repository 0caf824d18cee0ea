// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/twilight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/calendar.h"
#include "astro/frames.h"
#include "astro/sun.h"
#include "ephemeris/dark_sky_search.h"

namespace {

struct SiteCase {
  ObservingSite site;
  std::int16_t day, month, year;
  int morning_hours, morning_minutes, evening_hours, evening_minutes;
};

// Longitudes are west-positive; -13.4 is 13.4 deg east, with UT = local - 1.
constexpr SiteCase kSites[] = {
    {{50, 0, 0}, 21, 12, 1996, 5, 57, 18, 0},
    {{50, 10, 0}, 21, 12, 1996, 6, 36, 18, 40},
    {{52.5, -13.4, -1}, 21, 3, 1997, 3, 10, 19, 18},
    // 15 deg east of the first site keeping UT = local - 1: its local times, one hour earlier in UT.
    {{50, -15, -1}, 21, 12, 1996, 4, 57, 17, 0},
};

double Minutes(double hours, double minutes) { return hours * 60 + minutes; }

TEST(Twilight, LimitsOfThreeSites) {
  for (const SiteCase& c : kSites) {
    SCOPED_TRACE(testing::Message() << "latitude " << c.site.latitude << " longitude " << c.site.longitude);
    const TwilightLimits limits =
        DarkSkyLimits(c.day, c.month, c.year, c.site, TwilightLimits{}, kAstronomicalTwilight);
    EXPECT_NEAR(Minutes(limits.morning_limit_hours, limits.morning_limit_minutes),
                Minutes(c.morning_hours, c.morning_minutes), 1);
    EXPECT_NEAR(Minutes(limits.evening_limit_hours, limits.evening_limit_minutes),
                Minutes(c.evening_hours, c.evening_minutes), 1);
    EXPECT_NEAR(limits.morning_limit_ut * 60, Minutes(limits.morning_limit_hours, limits.morning_limit_minutes), 1e-9);
    EXPECT_NEAR(limits.evening_limit_ut * 60, Minutes(limits.evening_limit_hours, limits.evening_limit_minutes), 1e-9);
  }
}

TEST(Twilight, UtLimitsDoNotDependOnTheTimeZone) {
  // The local day moves with the UT correction, the UT of the Sun's crossing
  // does not; only the hourly sampling grid shifts, by up to a minute.
  const ObservingSite berlin{52.5, -13.4, 0};
  const TwilightLimits utc = DarkSkyLimits(21, 3, 1997, berlin, TwilightLimits{}, kAstronomicalTwilight);
  for (const double c : {-2.0, -1.0, 1.0, 2.0}) {
    SCOPED_TRACE(c);
    const TwilightLimits zoned =
        DarkSkyLimits(21, 3, 1997, ObservingSite{52.5, -13.4, c}, TwilightLimits{}, kAstronomicalTwilight);
    EXPECT_NEAR(zoned.morning_limit_ut, utc.morning_limit_ut, 1.001 / 60);
    EXPECT_NEAR(zoned.evening_limit_ut, utc.evening_limit_ut, 1.001 / 60);
  }
}

// The limits of some earlier date.
constexpr TwilightLimits kEarlier{1.5, 1, 30, 22.25, 22, 15, true};

void ExpectSameLimits(const TwilightLimits& a, const TwilightLimits& b) {
  EXPECT_EQ(a.morning_limit_ut, b.morning_limit_ut);
  EXPECT_EQ(a.morning_limit_hours, b.morning_limit_hours);
  EXPECT_EQ(a.morning_limit_minutes, b.morning_limit_minutes);
  EXPECT_EQ(a.evening_limit_ut, b.evening_limit_ut);
  EXPECT_EQ(a.evening_limit_hours, b.evening_limit_hours);
  EXPECT_EQ(a.evening_limit_minutes, b.evening_limit_minutes);
}

TEST(Twilight, DatesWithoutBothCrossingsKeepThePreviousLimits) {
  struct NoNight {
    ObservingSite site;
    std::int16_t day, month;
  };
  // No astronomical night at 60 deg in June; at 85 deg in December the Sun
  // never climbs to -18 deg.
  for (const NoNight& c : {NoNight{{60, 0, 0}, 21, 6}, NoNight{{85, -20, -1}, 21, 12}}) {
    SCOPED_TRACE(c.site.latitude);
    for (const TwilightLimits& previous : {TwilightLimits{}, kEarlier}) {
      ExpectSameLimits(DarkSkyLimits(c.day, c.month, 1997, c.site, previous, kAstronomicalTwilight), previous);
    }
  }
}

TEST(Twilight, LimitsOutsideTheUtDayAreNotWrapped) {
  // A site 75 deg west keeping UT = local + 5: the summer evening limit falls
  // after midnight UT and is counted on from 24 h.
  const TwilightLimits west =
      DarkSkyLimits(21, 6, 1997, ObservingSite{40, 75, 5}, TwilightLimits{}, kAstronomicalTwilight);
  EXPECT_GT(west.evening_limit_ut, 24);
  EXPECT_EQ(west.evening_limit_hours, std::trunc(west.evening_limit_ut));
  EXPECT_NEAR(Minutes(west.evening_limit_hours, west.evening_limit_minutes), west.evening_limit_ut * 60, 1e-9);
  // Berlin on summer time in July: dawn begins before 0 h UT. The limit is
  // rounded to its nearest minute and its parts still add up to it.
  const TwilightLimits east =
      DarkSkyLimits(28, 7, 1997, ObservingSite{52.5, -13.4, -2}, TwilightLimits{}, kAstronomicalTwilight);
  EXPECT_LT(east.morning_limit_ut, 0);
  EXPECT_EQ(east.morning_limit_hours, 0);
  EXPECT_LT(east.morning_limit_minutes, 0);
  EXPECT_NEAR(Minutes(east.morning_limit_hours, east.morning_limit_minutes), east.morning_limit_ut * 60, 1e-9);
  EXPECT_NEAR(east.morning_limit_ut * 60, std::round(east.morning_limit_ut * 60), 1e-9);
}

TEST(Twilight, ASearchNextToEarlierLimitsFindsWhatTheWholeDayFinds) {
  // Runs of dates as an ephemeris takes them, each searched next to the
  // limits of the date before, and next to those of another latitude, against
  // the search of the whole day (no earlier limits): through the summer
  // nights without darkness and back, and with the zone seven hours off the
  // Sun (75 deg west on UT + 2), where the crossings come near midnight.
  const ObservingSite places[] = {{0, 0, 0}, {0, -13.4, -1}, {0, 75, -2}, {0, -150, 0}};
  for (const double latitude : {0.0, 40.0, 50.0, 55.0, 58.0, 62.0, 65.0, 80.0, 89.0}) {
    for (ObservingSite site : places) {
      site.latitude = latitude;
      ObservingSite equator = site;
      equator.latitude = 0;
      for (const int step : {1, 6}) {
        TwilightLimits running{};
        for (double mjd = MjdFromDate(1, 1, 1997, 0);
             mjd < MjdFromDate(1, 1, static_cast<std::int16_t>(1997 + step), 0); mjd += step) {
          const CalendarDate d = DateFromMjd(mjd);
          SCOPED_TRACE(testing::Message() << "latitude " << latitude << " longitude " << site.longitude << " on "
                                          << d.day << "." << d.month << "." << d.year);
          const TwilightLimits whole =
              DarkSkyLimits(d.day, d.month, d.year, site, TwilightLimits{}, kAstronomicalTwilight);
          const TwilightLimits next = DarkSkyLimits(d.day, d.month, d.year, site, running, kAstronomicalTwilight);
          const TwilightLimits stale =
              DarkSkyLimits(d.day, d.month, d.year, equator, TwilightLimits{}, kAstronomicalTwilight);
          const TwilightLimits elsewhere = DarkSkyLimits(d.day, d.month, d.year, site, stale, kAstronomicalTwilight);
          ExpectSameLimits(next, whole.found ? whole : running);
          ExpectSameLimits(elsewhere, whole.found ? whole : stale);
          running = next;
        }
      }
    }
  }
}

// The search as the algorithm states it: every hour of the local day
// sampled through SunAltitudeSine, parabolas through three samples at a
// time, in the order of the day until both crossings are found.
struct PlainLimits {
  bool found = false;
  double morning_ut = 0;
  double evening_ut = 0;
};
PlainLimits PlainSearch(std::int16_t day, std::int16_t month, std::int16_t year, const ObservingSite& site,
                        double depth) {
  const double date = MjdFromDate(day, month, year, 0) + site.ut_correction / 24;
  const double cos_lat = std::cos(kRadiansPerDegree * site.latitude);
  const double sin_lat = std::sin(kRadiansPerDegree * site.latitude);
  const auto above = [&](int hour) {
    return SunAltitudeSine(date, hour, site.longitude, cos_lat, sin_lat) - std::sin(kRadiansPerDegree * -depth);
  };
  bool rise = false;
  bool set = false;
  double t_rise = 0;
  double t_set = 0;
  double y_minus = above(0);
  for (int hour = 1; hour < 25 && !(rise && set); hour += 2) {
    const double y_plus = above(hour + 1);
    const QuadraticRoots roots = QuadraticZeros(y_minus, above(hour), y_plus);
    if (roots.nz == 1) {
      (y_minus < 0 ? t_rise : t_set) = hour + roots.zero1;
      (y_minus < 0 ? rise : set) = true;
    } else if (roots.nz == 2) {
      rise = set = true;
      t_rise = hour + (roots.ye < 0 ? roots.zero2 : roots.zero1);
      t_set = hour + (roots.ye < 0 ? roots.zero1 : roots.zero2);
    }
    y_minus = y_plus;
  }
  const auto minute = [&](double local) { return std::floor((local + site.ut_correction) * 60 + 0.5) / 60; };
  return {rise && set, minute(t_rise), minute(t_set)};
}

TEST(Twilight, LimitsAreThoseOfTheParabolasThroughEveryHour) {
  // Sites from pole to pole and round the zones, over four centuries, each
  // with a twilight of its own, each date searched alone and next to the
  // limits of the date before.
  constexpr double kDepths[] = {kAstronomicalTwilight, kNauticalTwilight, kCivilTwilight, 0, 15.5};
  int dark = 0;
  for (int s = 0; s < 24; ++s) {
    const ObservingSite site{-89.5 + 179.0 * ((s * 7) % 24) / 23, -180.0 + 15.7 * s, std::trunc(s / 2.0) - 6};
    const double depth = kDepths[s % 5];
    TwilightLimits running{};
    const auto year = [&](int first) { return static_cast<std::int16_t>(first + 31 * s); };
    for (double mjd = MjdFromDate(1, 1, year(1650), 0); mjd < MjdFromDate(1, 1, year(1652), 0); mjd += 11) {
      const CalendarDate d = DateFromMjd(mjd);
      SCOPED_TRACE(testing::Message() << "latitude " << site.latitude << " longitude " << site.longitude << " on "
                                      << d.day << "." << d.month << "." << d.year << ", " << depth << " deg");
      const PlainLimits plain = PlainSearch(d.day, d.month, d.year, site, depth);
      const TwilightLimits alone = DarkSkyLimits(d.day, d.month, d.year, site, TwilightLimits{}, depth);
      const TwilightLimits next = DarkSkyLimits(d.day, d.month, d.year, site, running, depth);
      ASSERT_EQ(alone.found, plain.found);
      if (plain.found) {
        ++dark;
        EXPECT_EQ(alone.morning_limit_ut, plain.morning_ut);
        EXPECT_EQ(alone.evening_limit_ut, plain.evening_ut);
        ExpectSameLimits(next, alone);
      }
      running = next;
    }
  }
  EXPECT_GT(dark, 800);
}

struct BrightNight {
  ObservingSite site;
  std::int16_t day, month, year;
  int hours, minutes;  // UT of the Sun's lowest point, from the full Sun theory
};

// Nights without astronomical darkness: Berlin (on UT + 1) at midsummer, 65 N
// on Greenwich time and on UT + 2 in July, and 70 N far east on UT + 10,
// whose lowest point falls in the afternoon UT. The lowest points come from
// the full Sun theory sampled every six seconds.
constexpr BrightNight kBrightNights[] = {
    {{52.5, -13.4, -1}, 21, 6, 1997, 23, 8},
    {{65, 0, 0}, 21, 6, 1997, 24, 2},
    {{65, -25, -2}, 1, 7, 1997, 22, 24},
    {{70, -150, -10}, 15, 5, 1997, 13, 56},
};

TEST(Twilight, ANightWithoutDarknessGivesTheSunsLowestPoint) {
  for (const BrightNight& c : kBrightNights) {
    SCOPED_TRACE(testing::Message() << "latitude " << c.site.latitude << " longitude " << c.site.longitude);
    for (const TwilightLimits& previous : {TwilightLimits{}, kEarlier}) {
      const DarkSkyNight night = NightOfDate(c.day, c.month, c.year, c.site, previous, kAstronomicalTwilight);
      EXPECT_FALSE(night.dark);
      ExpectSameLimits(night.limits, previous);
      EXPECT_NEAR(Minutes(night.lowest_sun.hours, night.lowest_sun.minutes), Minutes(c.hours, c.minutes), 1);
      EXPECT_NEAR(night.lowest_sun.ut * 60, Minutes(night.lowest_sun.hours, night.lowest_sun.minutes), 1e-9);
    }
  }
}

TEST(Twilight, ANightWithDarknessKeepsTheLimits) {
  // Dates with both crossings give their limits; in the polar night, where
  // the Sun never climbs to -18 deg, the earlier limits stand.
  for (const SiteCase& c : kSites) {
    const DarkSkyNight night = NightOfDate(c.day, c.month, c.year, c.site, kEarlier, kAstronomicalTwilight);
    EXPECT_TRUE(night.dark);
    ExpectSameLimits(night.limits, DarkSkyLimits(c.day, c.month, c.year, c.site, kEarlier, kAstronomicalTwilight));
  }
  const DarkSkyNight polar = NightOfDate(21, 12, 1997, ObservingSite{85, -20, -1}, kEarlier, kAstronomicalTwilight);
  EXPECT_TRUE(polar.dark);
  ExpectSameLimits(polar.limits, kEarlier);
}

TEST(Twilight, EveryDateOfABerlinSummerHasItsOwnTime) {
  // A run from 1 May to 31 August at 52.5 N, started without any limits.
  // While the Sun's declination exceeds 19.5 deg, from the middle of May to
  // late July, its lowest point stays above -18 deg: those dates give it,
  // between 23:00 and 23:20 UT with the equation of time, never the 0:00 of
  // no limits. Every other date has its own limits, except the one that ends
  // the light nights, whose morning has no crossing: it keeps the limits of
  // the last dark date.
  const ObservingSite berlin{52.5, -13.4, -1};
  TwilightLimits limits{};
  int bright = 0;
  int kept = 0;
  for (double mjd = MjdFromDate(1, 5, 1997, 0); mjd <= MjdFromDate(31, 8, 1997, 0); mjd += 1) {
    const CalendarDate d = DateFromMjd(mjd);
    SCOPED_TRACE(testing::Message() << d.day << "." << d.month);
    const DarkSkyNight night = NightOfDate(d.day, d.month, d.year, berlin, limits, kAstronomicalTwilight);
    if (!night.dark) {
      ++bright;
      EXPECT_NEAR(night.lowest_sun.ut, 23.15, 0.15);
    } else if (!DarkSkyLimits(d.day, d.month, d.year, berlin, TwilightLimits{}, kAstronomicalTwilight).found) {
      ++kept;
    }
    limits = night.limits;
  }
  EXPECT_GT(bright, 60);
  EXPECT_LT(bright, 75);
  EXPECT_EQ(kept, 1);
}

TEST(Twilight, TheNightOfADateRunsFromItsEveningLimitToTheNextMorningLimit) {
  // Berlin on summer time, May to August: around the light nights the Sun
  // sinks through -18 deg near local midnight, before it or after it, and a
  // civil date may hold two settings (the limits of a date then give the
  // first), or only one crossing (and no limits). The night of a date takes
  // the first setting after its noon and the rising after that: where the
  // limits of the date or of the next give these, to the bit. A bright
  // night stands at the Sun's lowest point, near local midnight.
  const ObservingSite berlin{52.5, -13.4, -2};
  int bright = 0, after_midnight = 0, others = 0;
  const auto local = [&](double ut) { return ut - berlin.ut_correction; };
  for (double mjd = MjdFromDate(1, 5, 1997, 0); mjd <= MjdFromDate(31, 8, 1997, 0); mjd += 1) {
    const CalendarDate d = DateFromMjd(mjd), next = DateFromMjd(mjd + 1);
    SCOPED_TRACE(testing::Message() << d.day << "." << d.month);
    const NightHours night = NightHoursOf(d, berlin, kAstronomicalTwilight);
    if (night.kind == NightHours::Kind::kBright) {
      ++bright;
      EXPECT_EQ(night.evening, night.morning);
      EXPECT_NEAR(local(DateFromMjd(night.evening).hour), 25.1, 0.3);
      continue;
    }
    ASSERT_EQ(night.kind, NightHours::Kind::kDark);
    ASSERT_TRUE(night.evening_limit && night.morning_limit);
    EXPECT_GT(night.morning, night.evening);
    EXPECT_LT(night.morning - night.evening, 0.5);
    const TwilightLimits own = DarkSkyLimits(d.day, d.month, d.year, berlin, TwilightLimits{}, kAstronomicalTwilight);
    const TwilightLimits following =
        DarkSkyLimits(next.day, next.month, next.year, berlin, TwilightLimits{}, kAstronomicalTwilight);
    if (following.found) {
      EXPECT_EQ(night.morning, MjdFromDate(next.day, next.month, next.year, following.morning_limit_ut));
    }
    if (own.found && local(own.evening_limit_ut) > 12) {
      EXPECT_EQ(night.evening, MjdFromDate(d.day, d.month, d.year, own.evening_limit_ut));
    } else if (following.found && local(following.evening_limit_ut) < 12) {
      ++after_midnight;
      EXPECT_EQ(night.evening, MjdFromDate(next.day, next.month, next.year, following.evening_limit_ut));
    } else {
      ++others;
    }
  }
  EXPECT_GT(bright, 60);
  EXPECT_GT(after_midnight, 0);
  EXPECT_GT(others, 0);
}

struct QuadraticCase {
  double y_minus, y0, y_plus;
  double xe, ye, zero1, zero2;
  int nz;
};

constexpr QuadraticCase kQuadratics[] = {
    {0.75, -0.25, 0.75, 0, -0.25, -0.5, 0.5, 2},  // x^2 - 1/4: both zeros
    {3, 0, -1, 1, -1, 0, 2, 1},                   // x^2 - 2x: one zero, the lower
    {-1, 0, 3, -1, -1, 0, 0, 1},                  // x^2 + 2x: the zero at -2 gives way to the one at 0
    {5, 2, 1, 1, 1, 0, 0, 0},                     // x^2 - 2x + 2: no real zero
    {-1, 0, 1, 0, 0, 0, 0, 1},                    // a line through the origin
    {1, 2, 3, 0, 2, 0, 0, 0},                     // a line whose zero lies at -2
    {2, 2, 2, 0, 2, 0, 0, 0},                     // a constant
};

TEST(Twilight, QuadraticZeros) {
  for (const QuadraticCase& c : kQuadratics) {
    SCOPED_TRACE(testing::Message() << c.y_minus << " " << c.y0 << " " << c.y_plus);
    const QuadraticRoots roots = QuadraticZeros(c.y_minus, c.y0, c.y_plus);
    EXPECT_EQ(roots.nz, c.nz);
    EXPECT_NEAR(roots.xe, c.xe, 1e-15);
    EXPECT_NEAR(roots.ye, c.ye, 1e-15);
    if (c.nz > 0) {
      EXPECT_NEAR(roots.zero1, c.zero1, 1e-15);
    }
    if (c.nz > 1) {
      EXPECT_NEAR(roots.zero2, c.zero2, 1e-15);
    }
  }
}

TEST(Twilight, LowPrecisionSunAgreesWithTheFullTheoryToAnArcminute) {
  for (const double t : {-0.5, -0.01893, 0.0, 0.1234, 0.5}) {
    SCOPED_TRACE(t);
    const SunCoordinates sun = SunPosition(t);
    const PolarCoordinates full = CartesianToPolar(EclipticToEquatorial(t, PolarToCartesian(sun.r, sun.b, sun.l)));
    const EquatorialDirection low = LowPrecisionSun(t);
    EXPECT_NEAR(low.dec, full.lat, 1.0 / 60);
    EXPECT_NEAR(std::remainder(low.ra - full.lon / 15, 24), 0, 1.0 / 60 / 15);
    EXPECT_GE(low.ra, 0);
    EXPECT_LT(low.ra, 24);
  }
}

TEST(Twilight, SunAltitudeSineAgreesWithTheFullSunAtTheSite) {
  const double lat = 50 * kRadiansPerDegree;
  for (const double longitude : {0.0, 75.0, -13.4}) {
    for (const double hour : {3.0, 9.5, 12.0, 17.25}) {
      SCOPED_TRACE(testing::Message() << "longitude " << longitude << " hour " << hour);
      const double date = MjdFromDate(20, 3, 2000, 0);
      const double t = CenturiesFromMjd(date + hour / 24);
      const SunCoordinates sun = SunPosition(t);
      const PolarCoordinates full = CartesianToPolar(EclipticToEquatorial(t, PolarToCartesian(1, sun.b, sun.l)));
      const double altitude =
          HorizonAltitude(20, 3, 2000, hour, full.lon / 15, full.lat, ObservingSite{50, longitude, 0});
      EXPECT_NEAR(ArcSinDeg(SunAltitudeSine(date, hour, longitude, std::cos(lat), std::sin(lat))), altitude, 1.0 / 60);
    }
  }
}

}  // namespace
