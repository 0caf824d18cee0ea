#include "ephemeris/twilight.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "astro/calendar.h"
#include "astro/constants.h"
#include "astro/numeric.h"

using astro::Frac;

namespace {

// The Sun's right ascension with the sine and cosine of its declination;
// the altitude needs only those two, which the rotation gives directly.
struct SunDirection {
  double ra;
  double sin_dec;
  double cos_dec;
};

SunDirection LowPrecisionSunDirection(double t) {
  const double m = kTwoPi * Frac(0.993133 + 99.997361 * t);
  const double dl = 6893 * std::sin(m) + 72 * std::sin(2 * m);  // arcseconds
  const double l = kTwoPi * Frac(0.7859453 + m / kTwoPi + (6191.2 * t + dl) / 1296000);
  const double sl = std::sin(l);
  const double x = std::cos(l);
  const double y = 0.91748 * sl;
  const double z = 0.39778 * sl;
  const double rho = std::sqrt(1 - z * z);
  // The half-angle form keeps the right ascension in its quadrant.
  double ra = (48 / kTwoPi) * std::atan(y / (x + rho));
  if (ra < 0) ra += 24;
  return {ra, z, rho};
}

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

}  // namespace

EquatorialDirection LowPrecisionSun(double t) {
  const SunDirection sun = LowPrecisionSunDirection(t);
  return {sun.ra, (360 / kTwoPi) * std::atan(sun.sin_dec / sun.cos_dec)};
}

double SunAltitudeSine(double date, double hour, double longitude, double cos_lat, double sin_lat) {
  const double mjd = date + hour / 24;
  const SunDirection sun = LowPrecisionSunDirection(CenturiesFromMjd(mjd));
  const double hour_angle = 15 * (LocalSiderealTime(mjd, longitude) - sun.ra);
  return sin_lat * sun.sin_dec + cos_lat * sun.cos_dec * std::cos(Radians(hour_angle));
}

QuadraticRoots QuadraticZeros(double y_minus, double y0, double y_plus) {
  const double a = (y_minus + y_plus) / 2 - y0;
  const double b = (y_plus - y_minus) / 2;
  const double c = y0;
  QuadraticRoots roots{0, y0, 0, 0, 0};
  if (a == 0) {
    if (b != 0 && std::abs(c) <= std::abs(b)) {
      roots.zero1 = roots.zero2 = -c / b;
      roots.nz = 1;
    }
    return roots;
  }
  roots.xe = -b / (2 * a);
  roots.ye = (a * roots.xe + b) * roots.xe + c;
  const double disc = b * b - 4 * a * c;
  if (disc >= 0) {
    const double dx = 0.5 * std::sqrt(disc) / std::abs(a);
    roots.zero1 = roots.xe - dx;
    roots.zero2 = roots.xe + dx;
    if (std::abs(roots.zero1) <= 1) ++roots.nz;
    if (std::abs(roots.zero2) <= 1) ++roots.nz;
    if (roots.zero1 < -1) roots.zero1 = roots.zero2;
  }
  return roots;
}

namespace {

// The local day is searched in twelve two-hour intervals centred on the
// hours 1, 3, ..., 23; bit k of a set of intervals stands for interval k.
constexpr int kIntervals = 12;
constexpr unsigned kWholeDay = (1u << kIntervals) - 1;

unsigned IntervalBit(int k) { return k >= 0 && k < kIntervals ? 1u << k : 0; }

// The Sun's altitude above the limit of -18 deg during one civil date at
// one site, sampled at whole local hours.
struct DarkSkySearch {
  double date;  // local midnight, in UT
  double longitude;
  double cos_lat;
  double sin_lat;
  double sin_h0;

  double AboveLimit(double hour) const { return SunAltitudeSine(date, hour, longitude, cos_lat, sin_lat) - sin_h0; }
};

DarkSkySearch SearchOf(std::int16_t day, std::int16_t month, std::int16_t year, const ObservingSite& site) {
  const double zone = -site.ut_correction / 24;
  return {MjdFromDate(day, month, year, 0) - zone, site.longitude, std::cos(Radians(site.latitude)),
          std::sin(Radians(site.latitude)), std::sin(Radians(-18))};
}

struct Crossings {
  bool rise = false;
  bool set = false;
  double t_rise = 0;  // local hours
  double t_set = 0;
  int last = -1;         // the interval the search stopped in
  unsigned scanned = 0;  // the intervals sampled
  unsigned zeros = 0;    // the intervals whose parabola had a zero
};

// The parabolas through three samples of each interval in `wanted`, taken in
// the order of the day until both crossings are found. An interval takes the
// sample at its start from the interval before it when that was sampled, and
// samples it afresh otherwise: the same value either way.
Crossings ScanIntervals(const DarkSkySearch& search, unsigned wanted) {
  Crossings c;
  double y_minus = 0;
  int y_minus_hour = -1;
  for (int k = 0; k < kIntervals && !(c.rise && c.set); ++k) {
    if (!(wanted & IntervalBit(k))) continue;
    const int hour = 2 * k + 1;
    if (y_minus_hour != hour - 1) y_minus = search.AboveLimit(hour - 1);
    const double y0 = search.AboveLimit(hour);
    const double y_plus = search.AboveLimit(hour + 1);
    const QuadraticRoots roots = QuadraticZeros(y_minus, y0, y_plus);
    if (roots.nz == 1) {
      if (y_minus < 0) {
        c.t_rise = hour + roots.zero1;
        c.rise = true;
      } else {
        c.t_set = hour + roots.zero1;
        c.set = true;
      }
    } else if (roots.nz == 2) {
      c.rise = c.set = true;
      if (roots.ye < 0) {
        c.t_rise = hour + roots.zero2;
        c.t_set = hour + roots.zero1;
      } else {
        c.t_rise = hour + roots.zero1;
        c.t_set = hour + roots.zero2;
      }
    }
    if (roots.nz > 0) c.zeros |= IntervalBit(k);
    c.scanned |= IntervalBit(k);
    c.last = k;
    y_minus = y_plus;
    y_minus_hour = hour + 1;
  }
  return c;
}

// The intervals next to those that held the limits of an earlier date (a
// crossing moves by minutes from one date to the next), and the first one
// when the last is among them, for the check of AsTheWholeDay.
unsigned NearTheLimits(const TwilightLimits& limits, const ObservingSite& site) {
  const auto interval = [&](double ut) {
    return static_cast<int>(std::clamp(std::floor((ut - site.ut_correction) / 2), 0.0, kIntervals - 1.0));
  };
  unsigned near = 0;
  for (const int k : {interval(limits.morning_limit_ut), interval(limits.evening_limit_ut)}) {
    near |= IntervalBit(k - 1) | IntervalBit(k) | IntervalBit(k + 1);
  }
  if (near & IntervalBit(kIntervals - 1)) near |= IntervalBit(0);
  return near;
}

// Whether a search of some of the intervals ends as the search of the whole
// day does: with both crossings, and every interval it skipped before it
// stopped free of zeros. A parabola through three samples has a zero only
// where the sine of the Sun's altitude comes within about 0.001 of the
// limit's (its third derivative bounds the difference), and over a day that
// happens only around the crossings, which come at most twice in 24 h and a
// third time only as the twin, a day apart, of a crossing at the other end
// of the day. So the skipped intervals are free when both neighbours of
// every interval with a zero were sampled (up to the last), and the first
// interval was sampled whenever the last had a zero.
bool AsTheWholeDay(const Crossings& c) {
  if (!(c.rise && c.set)) return false;
  for (int k = 0; k < kIntervals; ++k) {
    if (!(c.zeros & IntervalBit(k))) continue;
    if (k > 0 && !(c.scanned & IntervalBit(k - 1))) return false;
    if (k < c.last && !(c.scanned & IntervalBit(k + 1))) return false;
  }
  return !(c.zeros & IntervalBit(kIntervals - 1)) || (c.scanned & IntervalBit(0));
}

// The limits of the date when it has both crossings.
std::optional<TwilightLimits> LimitsOfDate(const DarkSkySearch& search, const ObservingSite& site,
                                           const TwilightLimits& previous) {
  Crossings c;
  if (previous.found) c = ScanIntervals(search, NearTheLimits(previous, site));
  if (!AsTheWholeDay(c)) c = ScanIntervals(search, kWholeDay);
  if (!(c.rise && c.set)) return std::nullopt;

  const LimitTime morning = RoundToMinute(c.t_rise + site.ut_correction);
  const LimitTime evening = RoundToMinute(c.t_set + site.ut_correction);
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
    const double hour_angle =
        LocalSiderealTime(mjd, search.longitude) - LowPrecisionSunDirection(CenturiesFromMjd(mjd)).ra;
    hour += std::remainder(12 - hour_angle, 24);
  }
  const QuadraticRoots vertex =
      QuadraticZeros(search.AboveLimit(hour - 0.5), search.AboveLimit(hour), search.AboveLimit(hour + 0.5));
  return {hour + 0.5 * vertex.xe, vertex.ye};
}

}  // namespace

TwilightLimits DarkSkyLimits(std::int16_t day, std::int16_t month, std::int16_t year, const ObservingSite& site,
                             const TwilightLimits& previous) {
  return LimitsOfDate(SearchOf(day, month, year, site), site, previous).value_or(previous);
}

DarkSkyNight NightOfDate(std::int16_t day, std::int16_t month, std::int16_t year, const ObservingSite& site,
                         const TwilightLimits& previous) {
  const DarkSkySearch search = SearchOf(day, month, year, site);
  if (const std::optional<TwilightLimits> own = LimitsOfDate(search, site, previous)) return {*own, true, {}};
  const LowestPoint lowest = LowestSun(search);
  if (!(lowest.above > 0)) return {previous, true, {}};
  return {previous, false, RoundToMinute(lowest.hour + site.ut_correction)};
}

LimitTime SunLowestPoint(std::int16_t day, std::int16_t month, std::int16_t year, const ObservingSite& site) {
  return RoundToMinute(LowestSun(SearchOf(day, month, year, site)).hour + site.ut_correction);
}
