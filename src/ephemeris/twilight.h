// SPDX-License-Identifier: GPL-3.0-or-later
// The limits of astronomical twilight at the observer's site: the times of a
// civil date at which the Sun passes 18 deg below the horizon, and the
// nights without darkness. The Sun's altitude and the parabolas the limits
// are found with (ephemeris/dark_sky_search.h) come with it, for the
// callers that follow the Sun through a night themselves.
#pragma once

#include <cstdint>

#include "astro/horizon.h"
#include "ephemeris/dark_sky_search.h"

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

// The limits of the civil date at `site`, found by sampling the Sun's
// altitude every hour of the local day and fitting parabolas through three
// samples at a time (Montenbruck & Pfleger, Astronomy on the Personal
// Computer, ch. 3); about a minute of time. When `previous` holds the limits
// of an earlier date, the hours around them are sampled first, and the rest
// of the day only where that could change the result; two hours in which,
// by the Sun's height at one end of them, no parabola can reach the limit
// are not sampled at all: the limits are those of the search through the
// whole day either way, to the bit. A date without both a
// morning and an evening crossing (no astronomical night, or no rise above
// -18 deg) gives back `previous` unchanged, so the caller keeps the limits
// of the last date that had them:
//   limits = DarkSkyLimits(day, month, year, site, limits);
// The site's latitude worked out once (SiteHorizon) serves a run of dates.
TwilightLimits DarkSkyLimits(std::int16_t day, std::int16_t month, std::int16_t year, const SiteHorizon& site,
                             const TwilightLimits& previous);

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
  // -18 deg in the night that begins on the date without them (or never
  // rises to it): the limits then stand, by the rule of DarkSkyLimits.
  bool dark;
  // When not dark, the night that begins on the date, between its evening
  // and the next morning, has no astronomical darkness (summer at high
  // latitudes): the time of the Sun's lowest point in it, its lower
  // culmination near local midnight, to about a minute.
  LimitTime lowest_sun;
};
// The limits of DarkSkyLimits, and where the night has no darkness the
// Sun's lowest point instead:
//   const DarkSkyNight night = NightOfDate(day, month, year, site, limits);
//   limits = night.limits;
DarkSkyNight NightOfDate(std::int16_t day, std::int16_t month, std::int16_t year, const SiteHorizon& site,
                         const TwilightLimits& previous);
// The Sun's lowest point in the night that begins on the date, as
// NightOfDate gives it, whether or not that night is dark.
LimitTime SunLowestPoint(std::int16_t day, std::int16_t month, std::int16_t year, const ObservingSite& site);
