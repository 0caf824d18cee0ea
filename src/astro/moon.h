// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon's phase and whether it is up, for the columns of an ephemeris.
#pragma once

#include <cstdint>

#include "astro/horizon.h"
#include "astro/text_sink.h"

struct MoonState {
  double moon_illuminated_percent;  // lit part of the disc, 0..100
  std::uint8_t moon_above_horizon;  // 1 when the altitude is above 0 deg, else 0
  double longitude;                 // ecliptic, of date, degrees, 0..360
  double latitude;                  // ecliptic, degrees
  double elongation;                // from the Sun, degrees, 0..180
  double right_ascension;           // hours, 0..24
  double declination;               // degrees
  double altitude;                  // at the site, degrees, from HorizonAltitude
};

// The Moon at the date and UT hour given (as DateFromMjd gives them), seen
// from `site`.
//
// Longitude and latitude come from the 50 and 45 largest periodic terms of
// Brown's lunar theory in the form of Meeus (Astronomical Formulae for
// Calculators, 1979), with its short solar theory for the elongation and the
// phase angle; about 0.01 deg in position, a few tenths of a percent in the
// illuminated part. The equatorial coordinates use the obliquity of 2000.0.
// The date is read as MjdFromDate reads it, in the Julian calendar up to
// 1582 October 4; for years before 1583 the line "WARNING PROGRAM NOT VALID
// PRIOR TO 1583" goes to `line_out` (the receiver ends the line) and the
// result is computed all the same.
MoonState MoonCircumstances(std::int16_t day, std::int16_t month, std::int16_t year, double hour,
                            const SiteHorizon& site, TextSink line_out);
