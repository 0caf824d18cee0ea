// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/twilight.h"

#include <cmath>
#include <optional>

#include "astro/calendar.h"

namespace {

// Rounded to the whole minute. floor rather than truncation, so that a limit
// before 0 h UT rounds to its nearest minute too and hours + minutes / 60
// stays equal to the rounded time; the parts are whole numbers, never -0.
LimitTime RoundToMinute(double value) {
  LimitTime time{};
  time.ut = std::floor(value * 60 + 0.5) / 60;
  const std::int32_t hours = static_cast<std::int32_t>(time.ut);
  time.hours = hours;
  time.minutes = static_cast<std::int32_t>(std::floor((time.ut - hours) * 60 + 0.5));
  return time;
}

// The limits of the date when it has both crossings.
std::optional<TwilightLimits> LimitsOfDate(const DarkSkySearch& search, const SiteHorizon& site,
                                           const TwilightLimits& previous) {
  std::optional<DarkSkyCrossings> earlier;
  if (previous.found)
    earlier = DarkSkyCrossings{previous.morning_limit_ut - site.ut_correction,
                               previous.evening_limit_ut - site.ut_correction};
  const std::optional<DarkSkyCrossings> c = CrossingsOfDate(search, earlier);
  if (!c) return std::nullopt;

  const LimitTime morning = RoundToMinute(c->rise + site.ut_correction);
  const LimitTime evening = RoundToMinute(c->set + site.ut_correction);
  return TwilightLimits{morning.ut, morning.hours, morning.minutes, evening.ut, evening.hours, evening.minutes, true};
}

struct LowestPoint {
  double hour;   // local hours from the date's midnight
  double above;  // sine of the altitude above that of the limit
};

// The Sun's lowest point in the night after the date's day: its lower
// culmination nearest the end of the local day, where the hour angle, which
// grows by an hour an hour, is 12 h; then the vertex of the parabola through
// the altitude half an hour either side, which the Sun's motion in
// declination moves by up to a minute.
LowestPoint LowestSun(const DarkSkySearch& search) {
  double hour = 24;
  for (int pass = 0; pass < 3; ++pass) {
    const double mjd = search.date + hour / 24;
    const double hour_angle = LocalSiderealTime(mjd, search.longitude) - LowPrecisionSun(CenturiesFromMjd(mjd)).ra;
    hour += std::remainder(12 - hour_angle, 24);
  }
  const QuadraticRoots vertex =
      QuadraticZeros(search.AboveLimit(hour - 0.5), search.AboveLimit(hour), search.AboveLimit(hour + 0.5));
  return {hour + 0.5 * vertex.xe, vertex.ye};
}

}  // namespace

TwilightLimits DarkSkyLimits(std::int16_t day, std::int16_t month, std::int16_t year, const SiteHorizon& site,
                             const TwilightLimits& previous) {
  return LimitsOfDate(DarkSkySearchOf(day, month, year, site), site, previous).value_or(previous);
}

DarkSkyNight NightOfDate(std::int16_t day, std::int16_t month, std::int16_t year, const SiteHorizon& site,
                         const TwilightLimits& previous) {
  const DarkSkySearch search = DarkSkySearchOf(day, month, year, site);
  if (const std::optional<TwilightLimits> own = LimitsOfDate(search, site, previous)) return {*own, true, {}};
  const LowestPoint lowest = LowestSun(search);
  if (!(lowest.above > 0)) return {previous, true, {}};
  return {previous, false, RoundToMinute(lowest.hour + site.ut_correction)};
}

LimitTime SunLowestPoint(std::int16_t day, std::int16_t month, std::int16_t year, const ObservingSite& site) {
  return RoundToMinute(LowestSun(DarkSkySearchOf(day, month, year, site)).hour + site.ut_correction);
}
