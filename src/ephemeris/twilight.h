// SPDX-License-Identifier: GPL-3.0-or-later
// The limits of twilight at the observer's site: the times of a civil date
// at which the Sun passes a depth below the horizon (18 deg for the
// astronomical twilight of the program's run), the nights without darkness
// and the days dark throughout, and the dark hours of the night that begins
// on a date. The Sun's altitude and the parabolas the limits are found with
// (ephemeris/dark_sky_search.h) come with it, for the callers that follow
// the Sun through a night themselves.
#pragma once

#include <cstdint>
#include <string>

#include "astro/calendar.h"
#include "astro/horizon.h"
#include "ephemeris/dark_sky_search.h"

// How far below the horizon the Sun's centre stands at the limits of each
// twilight, in degrees.
inline constexpr double kAstronomicalTwilight = 18;
inline constexpr double kNauticalTwilight = 12;
inline constexpr double kCivilTwilight = 6;

// The twilight of `depth` in a word: "astronomical", "nautical", "civil", or
// else the depth, "15.5-degree".
std::string TwilightKind(double depth);
// The depth as a number of degrees: "18", "15.5".
std::string DepthText(double depth);

// The morning and evening limits in UT, rounded to the whole minute, with
// their whole hours and minutes. The hours are not brought into 0..24: a
// local limit of 23:40 with a UT correction of +1 is 24 h 40 min of the
// same date. A value that has never been found reads 0 h 0 min.
struct TwilightLimits {
  double morning_limit_ut = 0;
  double morning_limit_hours = 0;
  double morning_limit_minutes = 0;
  double evening_limit_ut = 0;
  double evening_limit_hours = 0;
  double evening_limit_minutes = 0;
  // Set once the values are the limits of a date: the search of a later
  // date at the same site then starts next to them.
  bool found = false;
};

// The limits of the civil date at `site` for the Sun `depth` degrees below
// the horizon, found by sampling the Sun's
// altitude every hour of the local day and fitting parabolas through three
// samples at a time (Montenbruck & Pfleger, Astronomy on the Personal
// Computer, ch. 3); about a minute of time. When `previous` holds the limits
// of an earlier date, the hours around them are sampled first, and the rest
// of the day only where that could change the result; two hours in which,
// by the Sun's height at one end of them, no parabola can reach the limit
// are not sampled at all: the limits are those of the search through the
// whole day either way, to the bit. A date without both a
// morning and an evening crossing (no night that dark, or no rise to the
// limit) gives back `previous` unchanged, so the caller keeps the limits
// of the last date that had them:
//   limits = DarkSkyLimits(day, month, year, site, limits, kAstronomicalTwilight);
// The site's latitude worked out once (SiteHorizon) serves a run of dates.
TwilightLimits DarkSkyLimits(std::int16_t day, std::int16_t month, std::int16_t year, const SiteHorizon& site,
                             const TwilightLimits& previous, double depth);

// A time of the date in UT as the limits give it: rounded to the whole
// minute, not brought into 0..24, with its whole hours and minutes.
struct LimitTime {
  double ut;
  double hours;
  double minutes;
};

// What the twilight columns take for a date.
struct DarkSkyNight {
  TwilightLimits limits;  // as DarkSkyLimits gives them
  // True when the date has both crossings, and also when the Sun goes below
  // the limit in the night that begins on the date without them: the limits
  // then stand, by the rule of DarkSkyLimits, unless none has been found
  // yet in a day dark throughout.
  bool dark;
  // The Sun stays below the limit all day, even at its highest point (the
  // polar night).
  bool dark_all_day;
  // When not dark, the time that stands for the limits: the Sun's lowest
  // point in the night that begins on the date, its lower culmination near
  // local midnight, to about a minute. The night has no darkness (summer
  // at high latitudes), or is dark all day and no limits were found before.
  LimitTime lowest_sun;
};
// The limits of DarkSkyLimits, and where the night has no darkness the
// Sun's lowest point instead:
//   const DarkSkyNight night = NightOfDate(day, month, year, site, limits, depth);
//   limits = night.limits;
DarkSkyNight NightOfDate(std::int16_t day, std::int16_t month, std::int16_t year, const SiteHorizon& site,
                         const TwilightLimits& previous, double depth);

// The dark hours of the night that begins on a civil date: the hours in
// which the Sun stands at least `depth` below the horizon between its
// highest point on the date and its highest point a day later (the local
// noon, taken at the whole even hour nearest to it, so that the limits are
// those of DarkSkyLimits for the date and the next).
struct NightHours {
  enum class Kind {
    kDark,        // the Sun is below the limit for a part of the day
    kDarkAllDay,  // it stays below from noon to noon (the polar night)
    kBright,      // it never reaches the limit (summer at high latitudes)
  };
  Kind kind;
  // MJD (UT), rounded to the whole minute: the evening limit, or the noon
  // when it is dark already then; the morning limit, or the next noon when
  // it is still dark then. In a bright night both are the Sun's lowest point.
  double evening;
  double morning;
  bool evening_limit;  // whether the ends are limits, not noons
  bool morning_limit;
};
NightHours NightHoursOf(const CalendarDate& date, const ObservingSite& site, double depth);
