// SPDX-License-Identifier: GPL-3.0-or-later
// A comet that passes the Earth closely and fast: parabolic, on an orbit
// perpendicular to the ecliptic whose perihelion lies just outside the
// Earth's place at that moment, so that its distance from the Earth and its
// magnitude change fastest around then. For the tests of what may be told of
// a comet's magnitude from one position.
#pragma once

#include <cmath>

#include "astro/calendar.h"
#include "elements/comet_record.h"
#include "ephemeris/position.h"
#include "platform/real48.h"

// Perihelion at `perihelion_mjd`, `miss` AU beyond the Earth's distance
// from the Sun there.
inline CometRecord CometPassingTheEarth(double perihelion_mjd, double miss) {
  const Vector3 sun = SunSeenFromEarth(CenturiesFromMjd(perihelion_mjd), CenturiesFromEquinox(2000)).earth_to_sun;
  const CalendarDate date = DateFromMjd(perihelion_mjd);
  CometRecord comet;
  comet.comet_name = PadCometName("Close");
  comet.provisional_designation = PadDesignation("C/2024 X1");
  comet.equinox = 2000;
  comet.perihelion_year = date.year;
  comet.perihelion_month = date.month;
  comet.perihelion_day = Real48Round(date.day + date.hour / 24);
  comet.perihelion_distance = Real48Round(Length(sun) + miss);
  comet.eccentricity = 1;
  // The perihelion at the ascending node, in the Earth's direction from the Sun.
  comet.ascending_node = Real48Round(std::fmod(std::atan2(-sun.y, -sun.x) * 180 / M_PI + 360, 360));
  comet.inclination = 90;
  comet.magnitude_m0 = 12;
  comet.magnitude_n = 4;
  return comet;
}
