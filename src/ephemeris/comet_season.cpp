// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/comet_season.h"

#include "astro/frames.h"
#include "astro/moon.h"
#include "ephemeris/position.h"

namespace {

// The angle between the Moon of `moon` (its ecliptic place of date at `t`)
// and the direction `comet` in `frame`.
double MoonDistance(const MoonState& moon, double t, const OutputFrame& frame, const Vector3& comet) {
  const Vector3 of_date = PolarToCartesian(1, moon.latitude, moon.longitude);
  const Vector3 ecliptic = ApplyMatrix(PrecessionMatrix(t, frame.t_eqx_out), of_date);
  return AngleBetween(EclipticToEquatorial(frame.to_equator, ecliptic), comet);
}

}  // namespace

std::vector<SeasonNight> SeasonOf(const OrbitSetup& orbit, const CalendarDate& first, int nights,
                                  const ObservingSite& site, double depth, double min_altitude, TextSink message) {
  const OutputFrame frame = OutputFrameOf(orbit, CenturiesFromEquinox(2000));
  const SiteHorizon horizon(site);
  std::vector<SeasonNight> season;
  season.reserve(static_cast<std::size_t>(nights));
  const double first_mjd = MjdFromDate(first.day, first.month, first.year, 0);
  for (int n = 0; n < nights; ++n) {
    CalendarDate date = DateFromMjd(first_mjd + n);
    date.hour = 0;
    const NightSky sky = SkyOf(NightHoursOf(date, site, depth), site);
    const CometNight comet = JudgeNight(orbit, frame, sky, min_altitude, message);
    const BestMoment& best = comet.best;
    const double best_mjd = sky.Mjd(best.x);
    const CalendarDate at = DateFromMjd(best_mjd);
    const MoonState moon = MoonCircumstances(at.day, at.month, at.year, at.hour, horizon, message);
    season.push_back({date, sky.night, best, best_mjd, best.high_enough ? sky.Mjd(best.from) : 0,
                      best.high_enough ? sky.Mjd(best.until) : 0, comet.path.Elongation(best.x),
                      moon.moon_illuminated_percent,
                      MoonDistance(moon, CenturiesFromMjd(best_mjd), frame, comet.path.Direction(best.x))});
  }
  return season;
}

SeasonWindows WindowsOf(const std::vector<SeasonNight>& nights) {
  SeasonWindows windows;
  for (std::size_t n = 0; n < nights.size(); ++n) {
    if (!nights[n].best.high_enough) continue;
    if (!windows.first) windows.first = n;
    windows.last = n;
    if (!windows.longest || nights[n].WindowHours() > nights[*windows.longest].WindowHours()) windows.longest = n;
  }
  return windows;
}
