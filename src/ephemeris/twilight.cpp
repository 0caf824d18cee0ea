// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/twilight.h"

#include <cmath>
#include <optional>

#include "astro/calendar.h"
#include "platform/pascal_text.h"

std::string DepthText(double depth) {
  return FormatReal(depth, 0, depth == std::round(depth) ? 0 : depth * 10 == std::round(depth * 10) ? 1 : 2);
}

std::string TwilightKind(double depth) {
  if (depth == kAstronomicalTwilight) return "astronomical";
  if (depth == kNauticalTwilight) return "nautical";
  if (depth == kCivilTwilight) return "civil";
  return DepthText(depth) + "-degree";
}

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
// culmination nearest the end of the local day; then the vertex of the
// parabola through the altitude half an hour either side, which the Sun's
// motion in declination moves by up to a minute.
LowestPoint LowestSun(const DarkSkySearch& search) {
  const double hour = SunCulmination(search, 24, 12);
  const QuadraticRoots vertex =
      QuadraticZeros(search.AboveLimit(hour - 0.5), search.AboveLimit(hour), search.AboveLimit(hour + 0.5));
  return {hour + 0.5 * vertex.xe, vertex.ye};
}

// The Sun's highest point of the date, its upper culmination nearest the
// local noon (local hours).
double SunNoon(const DarkSkySearch& search) { return SunCulmination(search, 12, 0); }

}  // namespace

TwilightLimits DarkSkyLimits(std::int16_t day, std::int16_t month, std::int16_t year, const SiteHorizon& site,
                             const TwilightLimits& previous, double depth) {
  return LimitsOfDate(DarkSkySearchOf(day, month, year, site, depth), site, previous).value_or(previous);
}

DarkSkyNight NightOfDate(std::int16_t day, std::int16_t month, std::int16_t year, const SiteHorizon& site,
                         const TwilightLimits& previous, double depth) {
  const DarkSkySearch search = DarkSkySearchOf(day, month, year, site, depth);
  if (const std::optional<TwilightLimits> own = LimitsOfDate(search, site, previous)) return {*own, true, false, {}};
  const LowestPoint lowest = LowestSun(search);
  const LimitTime lowest_time = RoundToMinute(lowest.hour + site.ut_correction);
  if (lowest.above > 0) return {previous, false, false, lowest_time};
  // Dark at noon is dark all day: the limits of an earlier date stand, as
  // for any date without its own; before there are any, the Sun's lowest
  // point, the darkest hour, does.
  const bool all_day = search.AboveLimit(SunNoon(search)) < 0;
  if (all_day && !previous.found) return {previous, false, true, lowest_time};
  return {previous, true, all_day, {}};
}

NightHours NightHoursOf(const CalendarDate& date, const ObservingSite& site, double depth) {
  const SiteHorizon horizon(site);
  const DarkSkySearch search = DarkSkySearchOf(date.day, date.month, date.year, horizon, depth);
  const auto mjd_of = [&](double local_hour) {
    return MjdFromDate(date.day, date.month, date.year, RoundToMinute(local_hour + site.ut_correction).ut);
  };
  // Noon to noon in the two-hour intervals of the search through a civil day.
  const double noon = 2 * std::round(SunNoon(search) / 2);
  const bool dark_at_noon = search.AboveLimit(noon) < 0;
  std::optional<double> evening, morning;
  double y_minus = search.AboveLimit(noon);
  for (double hour = noon + 1; hour < noon + 24 && !morning; hour += 2) {
    const double y_plus = search.AboveLimit(hour + 1);
    const IntervalCrossings found = CrossingsInInterval(hour, y_minus, search.AboveLimit(hour), y_plus);
    if (!evening && !dark_at_noon && found.set) evening = found.set;
    if ((evening || dark_at_noon) && found.rise && found.rise >= evening.value_or(noon)) morning = found.rise;
    y_minus = y_plus;
  }
  if (!evening && !dark_at_noon) {
    const double lowest = mjd_of(LowestSun(search).hour);
    return {NightHours::Kind::kBright, lowest, lowest, false, false};
  }
  const NightHours::Kind kind = !evening && !morning ? NightHours::Kind::kDarkAllDay : NightHours::Kind::kDark;
  return {kind, mjd_of(evening.value_or(noon)), mjd_of(morning.value_or(noon + 24)), evening.has_value(),
          morning.has_value()};
}
