// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/horizon.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/constants.h"
#include "astro/numeric.h"

SiteHorizon::SiteHorizon(const ObservingSite& site)
    : ObservingSite(site), sin_lat(std::sin(Radians(site.latitude))), cos_lat(std::cos(Radians(site.latitude))) {}

double LocalSiderealTime(double mjd, double longitude) {
  const double mjd0 = std::trunc(mjd);
  const double ut = (mjd - mjd0) * 24;
  const double t = CenturiesFromMjd(mjd0);
  const double gmst = 6.697374558 + 1.0027379093 * ut + (8640184.812866 + (0.093104 - 0.0000062 * t) * t) * t / 3600;
  double turns = astro::Frac((gmst - longitude / 15) / 24);
  if (turns < 0) turns += 1;
  return 24 * turns;
}

double HorizonAltitude(std::int16_t day, std::int16_t month, std::int16_t year, double hour, double ra, double dec,
                       const SiteHorizon& site) {
  return AltitudeAt(MjdFromDate(day, month, year, hour), ra, dec, site);
}

double AltitudeAt(double mjd, double ra, double dec, const SiteHorizon& site) {
  return AltitudeAt(mjd, ra, std::sin(Radians(dec)), std::cos(Radians(dec)), site);
}

double AltitudeAt(double mjd, double ra, double sin_dec, double cos_dec, const SiteHorizon& site) {
  const Vector3 direction{cos_dec * std::cos(Radians(ra * 15)), cos_dec * std::sin(Radians(ra * 15)), sin_dec};
  return AltitudeOfDirection(direction, Zenith(LocalSiderealTime(mjd, site.longitude), site));
}

Vector3 Zenith(double lst, const SiteHorizon& site) {
  return {site.cos_lat * std::cos(Radians(lst * 15)), site.cos_lat * std::sin(Radians(lst * 15)), site.sin_lat};
}

double AltitudeOfDirection(const Vector3& direction, const Vector3& zenith) {
  const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  return ArcSinDeg((direction.x * zenith.x + direction.y * zenith.y + direction.z * zenith.z) / length);
}
