// SPDX-License-Identifier: GPL-3.0-or-later
// Sidereal time and the altitude of an object above the observer's horizon.
#pragma once

#include <cstdint>

#include "astro/frames.h"

// The observer's site as the configuration holds it.
struct ObservingSite {
  double latitude;       // degrees, north positive
  double longitude;      // degrees, positive towards the WEST
  double ut_correction;  // hours, UT = local time + ut_correction (1.30 is 1.3 h)
};

// A site with the sine and cosine of its latitude, which every altitude
// there takes: worked out once for a run of dates. A plain site passed to
// the routines that take it works the two out for that one call.
struct SiteHorizon : ObservingSite {
  double sin_lat;
  double cos_lat;
  SiteHorizon(const ObservingSite& site);
  SiteHorizon() : SiteHorizon(ObservingSite{}) {}
};

// Local mean sidereal time (hours, 0 <= lst < 24) at `mjd` (UT) for a
// west-positive longitude, from the IAU 1982 expression of Greenwich mean
// sidereal time (Aoki et al. 1982); about 0.1 s over centuries.
double LocalSiderealTime(double mjd, double longitude);

// The unit vector towards the zenith of the site at local sidereal time
// `lst` (hours), in the equatorial frame of the coordinates.
Vector3 Zenith(double lst, const SiteHorizon& site);
// Geometric altitude in degrees of a direction (a vector of any length but
// 0) in the same frame as `zenith`: the one altitude of the program, which
// the forms below take for a right ascension and declination.
double AltitudeOfDirection(const Vector3& direction, const Vector3& zenith);

// Geometric altitude in degrees (no refraction) of the object at right
// ascension `ra` (hours) and declination `dec` (degrees) at the site on the
// date and UT hour given. The coordinates are used as given, without
// precession to the date.
double HorizonAltitude(std::int16_t day, std::int16_t month, std::int16_t year, double hour, double ra, double dec,
                       const SiteHorizon& site);
// The same at `mjd` (UT), and from the sine and cosine of the declination.
double AltitudeAt(double mjd, double ra, double dec, const SiteHorizon& site);
double AltitudeAt(double mjd, double ra, double sin_dec, double cos_dec, const SiteHorizon& site);
