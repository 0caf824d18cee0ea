// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/moon.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "astro/calendar.h"
#include "line_collector.h"

namespace {

constexpr ObservingSite kSite{50, 10, 0};

struct MoonCase {
  double jd;
  std::optional<double> longitude, latitude, elongation, percent, right_ascension, declination;
};

// Tolerances follow the digits given: 1e-4 deg and h, 1e-2 deg of elongation,
// 0.1 or 0.01 percent.
const MoonCase kMoons[] = {
    {2451545.0, 223.3177, 5.1713, 57.21, 23.0, 14.8297, -10.8994},  // 2000 January 1, 12 h
    {2451550.25, {}, {}, {}, 0.02, {}, {}},                         // near the new moon of January 6
    {2451564.5, {}, {}, {}, 99.94, {}, 20.10},                      // near the full moon of January 21
};

void ExpectNear(const std::optional<double>& expected, double actual, double tolerance, const char* what) {
  if (expected) {
    EXPECT_NEAR(actual, *expected, tolerance) << what;
  }
}

TEST(Moon, ReferenceInstants) {
  for (const MoonCase& c : kMoons) {
    SCOPED_TRACE(testing::Message() << "JD " << c.jd);
    const CalendarDate date = DateFromMjd(c.jd - 2400000.5);
    LineCollector messages;
    const MoonState moon = MoonCircumstances(date.day, date.month, date.year, date.hour, kSite, messages);
    ExpectNear(c.longitude, moon.longitude, 5e-5, "longitude");
    ExpectNear(c.latitude, moon.latitude, 5e-5, "latitude");
    ExpectNear(c.elongation, moon.elongation, 5e-3, "elongation");
    ExpectNear(c.percent, moon.moon_illuminated_percent, *c.percent < 1 || *c.percent > 99 ? 5e-3 : 5e-2, "percent");
    ExpectNear(c.right_ascension, moon.right_ascension, 5e-5, "right ascension");
    ExpectNear(c.declination, moon.declination, c.right_ascension ? 5e-5 : 5e-3, "declination");
    EXPECT_TRUE(messages.lines.empty());
  }
}

// Each correction of the mean arguments, the equation of centre and the
// series are added term by term in their order, each term's sine built from
// the multiples of D, M, M' and F in that order; regrouping changes the last
// bits. These values come from an independent evaluation in IEEE double
// with the same C library functions.
TEST(Moon, SeriesAddedTermByTermInTheirOrder) {
  struct Exact {
    std::int16_t day, month, year;
    double hour;
    // Longitude, latitude, elongation, percent, right ascension, declination.
    std::array<double, 6> values;
  };
  for (const Exact& c : {Exact{1,
                               1,
                               2000,
                               12,
                               {0x1.bea2aa9faf800p+7, 0x1.4af65fb2c1567p+2, 0x1.c9b7bd43f915ap+5, 0x1.7032d2c86c7f0p+4,
                                0x1.da8d4f479b001p+3, -0x1.5cc8250fe6003p+3}},
                         Exact{21,
                               1,
                               2000,
                               0,
                               {0x1.d615d52a0e000p+6, -0x1.236e29324bd20p-1, 0x1.626d69ee65520p+7, 0x1.8fc3c5fc5ee76p+6,
                                0x1.fdc0aed83f107p+2, 0x1.4192c59cba06cp+4}}}) {
    SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
    LineCollector messages;
    const MoonState moon = MoonCircumstances(c.day, c.month, c.year, c.hour, kSite, messages);
    EXPECT_EQ((std::array{moon.longitude, moon.latitude, moon.elongation, moon.moon_illuminated_percent,
                          moon.right_ascension, moon.declination}),
              c.values);
  }
}

// Meeus, Astronomical Algorithms, examples 47.a and 48.a: 1992 April 12,
// 0 h dynamical time, from the full ELP theory: lambda 133.162655, beta
// -3.229126, 67.86 % illuminated. The series is taken at the same instant.
TEST(Moon, AgreesWithTheFullLunarTheory) {
  LineCollector messages;
  const MoonState moon = MoonCircumstances(12, 4, 1992, 0, kSite, messages);
  EXPECT_NEAR(moon.longitude, 133.162655, 0.005);
  EXPECT_NEAR(moon.latitude, -3.229126, 0.002);
  EXPECT_NEAR(moon.moon_illuminated_percent, 67.86, 0.05);
}

TEST(Moon, StaysInRangeOverManyYears) {
  LineCollector messages;
  for (double mjd = 40000.3; mjd < 70000; mjd += 97.37) {
    const CalendarDate date = DateFromMjd(mjd);
    const MoonState moon = MoonCircumstances(date.day, date.month, date.year, date.hour, kSite, messages);
    ASSERT_GE(moon.longitude, 0) << mjd;
    ASSERT_LE(moon.longitude, 360) << mjd;
    ASSERT_GE(moon.right_ascension, 0) << mjd;
    ASSERT_LT(moon.right_ascension, 24) << mjd;
    ASSERT_GE(moon.elongation, 0) << mjd;
    ASSERT_LE(moon.elongation, 180) << mjd;
    ASSERT_GE(moon.moon_illuminated_percent, 0) << mjd;
    ASSERT_LE(moon.moon_illuminated_percent, 100) << mjd;
    ASSERT_LE(std::abs(moon.declination), 30) << mjd;
  }
}

TEST(Moon, AboveTheHorizonWhenItsAltitudeIsPositive) {
  // At 2000 January 1, 12 h the Moon stands at 14.8297 h, -10.8994 deg. A
  // site whose meridian it is crossing sees it at 90 - 50 - 10.8994 deg, the
  // site on the opposite meridian at its lower culmination below the horizon.
  LineCollector messages;
  const double gmst = LocalSiderealTime(MjdFromDate(1, 1, 2000, 12), 0);
  const ObservingSite meridian{50, 15 * (gmst - 14.8297), 0};
  const MoonState up = MoonCircumstances(1, 1, 2000, 12, meridian, messages);
  EXPECT_NEAR(up.altitude, 90 - 50 - 10.8994, 1e-3);
  EXPECT_EQ(up.moon_above_horizon, 1);
  const ObservingSite opposite{50, meridian.longitude + 180, 0};
  const MoonState down = MoonCircumstances(1, 1, 2000, 12, opposite, messages);
  EXPECT_NEAR(down.altitude, 50 - 10.8994 - 90, 1e-3);
  EXPECT_EQ(down.moon_above_horizon, 0);
}

TEST(Moon, WarnsForYearsBefore1583AndComputesAllTheSame) {
  for (const std::int16_t year : {std::int16_t{1582}, std::int16_t{1583}}) {
    LineCollector messages;
    const MoonState moon = MoonCircumstances(1, 6, year, 20, kSite, messages);
    EXPECT_TRUE(std::isfinite(moon.moon_illuminated_percent));
    if (year < 1583) {
      EXPECT_EQ(messages.lines, std::vector<std::string>{"WARNING PROGRAM NOT VALID PRIOR TO 1583"});
    } else {
      EXPECT_TRUE(messages.lines.empty());
    }
  }
}

TEST(Moon, ReadsDatesBefore1582AsTheCalendarDoes) {
  // The total lunar eclipse that Columbus foretold in Jamaica came in the
  // night of 29 February 1504 of the Julian calendar, the one the calendar
  // and every date before 1582 October 15 of a run are counted in: the Moon
  // is full then, not the crescent of ten days earlier. The warning stays.
  LineCollector messages;
  const MoonState moon = MoonCircumstances(29, 2, 1504, 22, kSite, messages);
  EXPECT_GT(moon.moon_illuminated_percent, 99.9);
  EXPECT_GT(moon.elongation, 178);
  EXPECT_EQ(messages.lines, std::vector<std::string>{"WARNING PROGRAM NOT VALID PRIOR TO 1583"});
}

}  // namespace
