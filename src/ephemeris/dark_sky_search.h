// SPDX-License-Identifier: GPL-3.0-or-later
// The Sun's altitude through a civil date at the observer's site, and the
// search for the hours at which it passes a depth below the horizon (18 deg
// for astronomical twilight), rising in the morning and setting in the
// evening: samples at whole local hours
// and parabolas through three of them at a time (Montenbruck & Pfleger,
// Astronomy on the Personal Computer, ch. 3). The twilight limits and the
// nights of ephemeris/twilight.h are built on it.
#pragma once

#include <cstdint>
#include <optional>

#include "astro/horizon.h"
#include "astro/sun.h"

struct EquatorialDirection {
  double ra;   // hours, 0 <= ra < 24
  double dec;  // degrees
};
// The Sun's direction of date at time t (Julian centuries from 2000.0), from
// the two largest terms of the equation of centre and a fixed obliquity;
// about 1 arcminute, enough for times to the minute.
EquatorialDirection LowPrecisionSun(double t);

// Sine of the Sun's altitude at `hour` hours after `date` (an MJD in UT),
// for a west-positive longitude and the cosine and sine of the latitude.
double SunAltitudeSine(double date, double hour, double longitude, double cos_lat, double sin_lat);

// The parabola through (-1, y_minus), (0, y0), (+1, y_plus): its extremum
// (xe, ye) and its zeros; nz counts the zeros in [-1, 1], and when only
// one of them lies there it is zero1. Three samples on a straight line
// have no extremum: then xe = 0, ye = y0 and the line's one zero, if any,
// stands in both zero1 and zero2.
struct QuadraticRoots {
  double xe;
  double ye;
  double zero1;
  double zero2;
  std::int16_t nz;
};
QuadraticRoots QuadraticZeros(double y_minus, double y0, double y_plus);

// The search through one civil date at one site: the date's local
// midnight, the site, the sine of the Sun's altitude at the limit, and what
// the hourly samples of the Sun's altitude are turned on from, worked out
// once for the date.
struct DarkSkySearch {
  double date;  // local midnight, in UT
  double longitude;
  double cos_lat;
  double sin_lat;
  double sin_h0;  // the sine of the altitude -depth
  // At midnight: the cosines and sines of the Sun's anomaly and longitude
  // and of the sidereal time as an angle; the equation of centre.
  CosSin anomaly0{};
  CosSin longitude0{};
  CosSin sidereal0{};
  double centre0 = 0;  // arcseconds
  double theta0 = 0;   // the sidereal time at midnight as an angle
  // LocalSiderealTime counts UT from the whole MJD (0 h UT) before the
  // instant; where the day changes, its polynomial in that day's T moves the
  // time by some 1e-8 h against the run of the hours. The whole MJD of
  // midnight, and the steps (radians) at the next two, worked out when an
  // hour past them is first sampled.
  double day0 = 0;
  mutable std::optional<double> day_steps[2]{};

  // The sine of the Sun's altitude above that of the limit at `hour` local
  // hours from midnight, as SunAltitudeSine gives it.
  double AboveLimit(double hour) const { return SunAltitudeSine(date, hour, longitude, cos_lat, sin_lat) - sin_h0; }
};
// The search of the date for the limit `depth` degrees below the horizon.
DarkSkySearch DarkSkySearchOf(std::int16_t day, std::int16_t month, std::int16_t year, const SiteHorizon& site,
                              double depth);

// The crossings of the limit that the parabola through the Sun's height
// above it at hour - 1, hour and hour + 1 has between them (local hours):
// as the search takes them from each of its two-hour intervals.
struct IntervalCrossings {
  std::optional<double> rise;
  std::optional<double> set;
};
IntervalCrossings CrossingsInInterval(double hour, double y_minus, double y0, double y_plus);

// The local hour, from the date's midnight, near `hour` at which the Sun's
// hour angle is `hour_angle` (hours): 0 at its highest point, 12 at its
// lowest.
double SunCulmination(const DarkSkySearch& search, double hour, double hour_angle);

// The local hours, from the date's midnight, at which the Sun rises through
// the limit and sets through it.
struct DarkSkyCrossings {
  double rise;
  double set;
};
// Both crossings of the date, or nothing where it has not both (no
// night as dark as the limit, or no rise above it). With the crossings of an
// earlier date at the same site (local hours of this date's day), the
// hours around them are sampled first, and the rest of the day only where
// that could change the result: the crossings are those of the search
// through the whole day either way, to the bit.
std::optional<DarkSkyCrossings> CrossingsOfDate(const DarkSkySearch& search,
                                                const std::optional<DarkSkyCrossings>& earlier);
