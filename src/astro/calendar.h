// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar dates, the Modified Julian Date and the century time argument.
//
// Days are counted as MJD (JD - 2400000.5; MJD 51544.5 is 2000 January 1,
// 12 h). Every theory of the library takes time as T, Julian centuries of
// 36525 days from MJD 51544.5; an equinox year enters on the same scale.
// No distinction between UT and dynamical time is made at this level; the
// two scales are told apart in time_scales.h.
#pragma once

#include <cstdint>

#include "astro/text_sink.h"

struct CalendarDate {
  std::int16_t day;
  std::int16_t month;
  std::int16_t year;
  double hour;  // decimal hours, 0 <= hour < 24
};

// MJD of a calendar date and decimal hour.
//
// Dates up to 1582 October 4 are read in the Julian calendar, later ones in
// the Gregorian; the ten days 1582 October 5..14 that neither calendar has
// are counted by the Gregorian rule. Exact for the years -4712 to 28000
// (Meeus, Astronomical Algorithms, ch. 7, in the MJD form of Montenbruck &
// Pfleger, Astronomy on the Personal Computer).
double MjdFromDate(std::int16_t day, std::int16_t month, std::int16_t year, double hour);

// Calendar date and decimal hour of an MJD; the inverse of MjdFromDate,
// Julian calendar before JD 2299161 (1582 October 15). The hour carries
// the fraction of the day to about 1e-8 h.
CalendarDate DateFromMjd(double mjd);

// Whether the calendar has that date: not 2025-02-30, nor a day of the ten
// that 1582 October skipped.
bool IsCalendarDate(std::int16_t day, std::int16_t month, std::int16_t year);

inline double CenturiesFromMjd(double mjd) { return (mjd - 51544.5) / 36525; }
inline double MjdFromCenturies(double t) { return t * 36525 + 51544.5; }
// An equinox year on the century scale: 2000.0 is 0, 1950.0 is -0.5.
inline double CenturiesFromEquinox(double year) { return (year - 2000) / 100; }

// Degrees (or hours), minutes and seconds of a decimal value. The sign of
// a negative value goes to the first part that is not zero, so -0.5 splits
// into 0, -30, 0.0 and -1.25 into -1, 15, 0.0.
struct Dms {
  std::int16_t deg;
  std::int16_t min;
  double sec;
};
Dms SplitDms(double value);

// Writes `value` split as by SplitDms: degrees right-aligned in 4 columns,
// minutes in 3, seconds in 5 with one decimal (12.5 gives "  12 30  0.0").
// A part too wide for its columns widens them. Ends no line.
void WriteDms(double value, TextSink out);
