// SPDX-License-Identifier: GPL-3.0-or-later
// The sky of southern sites and of the polar days against the reference
// that make_reference.py --south wrote from ERFA's Sun and Moon: the limits
// of twilights of every depth, the nights the commands follow, and the
// Moon's altitude.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/calendar.h"
#include "astro/moon.h"
#include "ephemeris/twilight.h"
#include "support/southern_reference.h"

namespace {

constexpr double kTwoMinutes = 2.0 / 1440;

class SouthernSky : public ::testing::Test {
 protected:
  const SouthernReference reference = ReadSouthernReference(EPHEMERIS_FIXTURES "/reference_south.csv");

  // The reference's day after `day` at the same site and depth, if it has it.
  const DayLimits* NextDay(const DayLimits& day) const {
    const CalendarDate next = DateFromMjd(MjdFromDate(day.date.day, day.date.month, day.date.year, 0) + 1);
    for (const DayLimits& other : reference.limits)
      if (other.site.longitude == day.site.longitude && other.site.latitude == day.site.latitude &&
          other.depth == day.depth && other.date.day == next.day && other.date.month == next.month)
        return &other;
    return nullptr;
  }
};

std::string Where(const ObservingSite& site, const CalendarDate& date, double depth) {
  return testing::PrintToString(site.latitude) + " " + testing::PrintToString(site.longitude) + " on " +
         std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day) + ", " +
         DepthText(depth) + " deg";
}

TEST_F(SouthernSky, TwilightLimitsOfEveryDepthAgreeToTwoMinutes) {
  ASSERT_EQ(reference.limits.size(), 96u);
  int with_limits = 0, dark_all_day = 0, bright = 0;
  for (const DayLimits& day : reference.limits) {
    SCOPED_TRACE(Where(day.site, day.date, day.depth));
    const CalendarDate& d = day.date;
    const TwilightLimits limits = DarkSkyLimits(d.day, d.month, d.year, day.site, TwilightLimits{}, day.depth);
    ASSERT_EQ(limits.found, day.rise && day.set);
    const DarkSkyNight night = NightOfDate(d.day, d.month, d.year, day.site, TwilightLimits{}, day.depth);
    if (limits.found) {
      ++with_limits;
      const double midnight = MjdFromDate(d.day, d.month, d.year, 0);
      EXPECT_NEAR(midnight + limits.morning_limit_ut / 24, *day.rise, kTwoMinutes);
      EXPECT_NEAR(midnight + limits.evening_limit_ut / 24, *day.set, kTwoMinutes);
      EXPECT_TRUE(night.dark);
    } else if (day.site.latitude == -70 && d.month == 6) {
      // The polar night: the Sun stays below the horizon.
      ++dark_all_day;
      EXPECT_TRUE(night.dark_all_day);
      EXPECT_FALSE(night.dark);  // no limits before, so the Sun's lowest point
    } else {
      // The midnight Sun.
      ++bright;
      EXPECT_FALSE(night.dark);
      EXPECT_FALSE(night.dark_all_day);
    }
  }
  EXPECT_EQ(dark_all_day, 2);
  EXPECT_EQ(bright, 8);
  EXPECT_EQ(with_limits, 86);
}

TEST_F(SouthernSky, TheNightRunsFromTheEveningLimitToTheNextMorning) {
  int nights = 0;
  for (const DayLimits& day : reference.limits) {
    const DayLimits* next = NextDay(day);
    if (!next) continue;
    ++nights;
    SCOPED_TRACE(Where(day.site, day.date, day.depth));
    const NightHours night = NightHoursOf(day.date, day.site, day.depth);
    if (day.set && next->rise) {
      EXPECT_EQ(night.kind, NightHours::Kind::kDark);
      EXPECT_TRUE(night.evening_limit && night.morning_limit);
      EXPECT_NEAR(night.evening, *day.set, kTwoMinutes);
      EXPECT_NEAR(night.morning, *next->rise, kTwoMinutes);
    } else if (day.site.latitude == -70 && day.date.month == 6) {
      EXPECT_EQ(night.kind, NightHours::Kind::kDarkAllDay);
      // Noon to noon: the Sun's upper culmination at 12 deg east is near
      // 11:12 UT, taken at the even hour nearest to it.
      EXPECT_NEAR(night.morning - night.evening, 1, 1e-9);
      EXPECT_NEAR(DateFromMjd(night.evening).hour, 12, 1e-6);
    } else {
      EXPECT_EQ(night.kind, NightHours::Kind::kBright);
      EXPECT_EQ(night.evening, night.morning);
    }
  }
  EXPECT_EQ(nights, 48);
}

TEST_F(SouthernSky, TheMoonsAltitudeAgreesToAHalfDegree) {
  ASSERT_EQ(reference.sky.size(), 16u);
  for (const SkyInstant& at : reference.sky) {
    const CalendarDate d = DateFromMjd(at.mjd);
    SCOPED_TRACE(testing::Message() << at.site.latitude << " " << at.site.longitude << " at MJD " << at.mjd);
    const MoonState moon = MoonCircumstances(d.day, d.month, d.year, d.hour, at.site, [](std::string_view) {});
    EXPECT_NEAR(moon.altitude, at.moon_altitude, 0.5);
    if (std::fabs(at.moon_altitude) > 0.5) {
      EXPECT_EQ(moon.moon_above_horizon, at.moon_altitude > 0);
    }
  }
}

}  // namespace
