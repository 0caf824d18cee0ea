// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/dark_sky_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "astro/calendar.h"
#include "astro/constants.h"
#include "astro/numeric.h"

using astro::Frac;

namespace {

// The low-precision Sun's mean anomaly and its ecliptic longitude of date,
// in radians, at t; the longitude from the anomaly and the equation of
// centre (arcseconds).
double LowPrecisionAnomaly(double t) { return kTwoPi * Frac(0.993133 + 99.997361 * t); }
double LowPrecisionLongitude(double t, double m, double centre) {
  return kTwoPi * Frac(0.7859453 + m / kTwoPi + (6191.2 * t + centre) / 1296000);
}

// The Sun's right ascension with the sine and cosine of its declination;
// the altitude needs only those two, which the rotation gives directly.
struct SunDirection {
  double ra;
  double sin_dec;
  double cos_dec;
};

SunDirection LowPrecisionSunDirection(double t) {
  const double m = LowPrecisionAnomaly(t);
  const double l = LowPrecisionLongitude(t, m, 6893 * std::sin(m) + 72 * std::sin(2 * m));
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

double AltitudeSine(double cos_lat, double sin_lat, const SunDirection& sun, double cos_hour_angle) {
  return sin_lat * sun.sin_dec + cos_lat * sun.cos_dec * cos_hour_angle;
}

// QuadraticZeros, which the search takes in line.
QuadraticRoots ParabolaZeros(double y_minus, double y0, double y_plus) {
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

}  // namespace

EquatorialDirection LowPrecisionSun(double t) {
  const SunDirection sun = LowPrecisionSunDirection(t);
  return {sun.ra, (360 / kTwoPi) * std::atan(sun.sin_dec / sun.cos_dec)};
}

double SunAltitudeSine(double date, double hour, double longitude, double cos_lat, double sin_lat) {
  const double mjd = date + hour / 24;
  const SunDirection sun = LowPrecisionSunDirection(CenturiesFromMjd(mjd));
  const double hour_angle = 15 * (LocalSiderealTime(mjd, longitude) - sun.ra);
  return AltitudeSine(cos_lat, sin_lat, sun, std::cos(Radians(hour_angle)));
}

QuadraticRoots QuadraticZeros(double y_minus, double y0, double y_plus) { return ParabolaZeros(y_minus, y0, y_plus); }

IntervalCrossings CrossingsInInterval(double hour, double y_minus, double y0, double y_plus) {
  const QuadraticRoots roots = ParabolaZeros(y_minus, y0, y_plus);
  if (roots.nz == 1) {
    if (y_minus < 0) return {hour + roots.zero1, std::nullopt};
    return {std::nullopt, hour + roots.zero1};
  }
  if (roots.nz != 2) return {};
  // Both in one interval: a short night (the parabola's lowest point below
  // the limit) or a short spell above it.
  if (roots.ye < 0) return {hour + roots.zero2, hour + roots.zero1};
  return {hour + roots.zero1, hour + roots.zero2};
}

double SunCulmination(const DarkSkySearch& search, double hour, double hour_angle) {
  // The hour angle grows by about an hour an hour; the Sun's own motion
  // takes three passes to the second.
  for (int pass = 0; pass < 3; ++pass) {
    const double mjd = search.date + hour / 24;
    const double now = LocalSiderealTime(mjd, search.longitude) - LowPrecisionSun(CenturiesFromMjd(mjd)).ra;
    hour += std::remainder(hour_angle - now, 24);
  }
  return hour;
}

namespace {

// The local day is searched in twelve two-hour intervals centred on the
// hours 1, 3, ..., 23; bit k of a set of intervals stands for interval k.
constexpr int kIntervals = 12;
constexpr unsigned kWholeDay = (1u << kIntervals) - 1;

unsigned IntervalBit(int k) { return k >= 0 && k < kIntervals ? 1u << k : 0; }

// The cosine and sine of an angle a small step on from one whose cosine
// and sine are known: the addition theorem with the Taylor series of the
// step, exact to the last bits for steps up to a thousandth of a radian.
CosSin TurnedBy(const CosSin& from, double step) {
  const double s2 = step * step;
  const double c = 1 + s2 * (-0.5 + s2 * (1.0 / 24));
  const double s = step + step * s2 * (-1.0 / 6 + s2 * (1.0 / 120));
  return CombineCosSin(from.c, from.s, c, s);
}

// The low-precision Sun's mean anomaly and the local sidereal time turn on
// by these many radians an hour of UT.
constexpr double kAnomalyRadiansPerHour = kTwoPi * 99.997361 / (24 * 36525);
constexpr double kSiderealRadiansPerHour = Radians(15 * 1.0027379093);
// Arcseconds of the Sun's longitude in radians.
constexpr double kRadiansPerArcsecond = kTwoPi / 1296000;

// The cosines and sines of both turns in 0, 1, ..., 24 hours.
struct HourlyTurn {
  CosSin anomaly;
  CosSin sidereal;
};
const HourlyTurn& TurnIn(int hours) {
  static const auto turns = [] {
    std::array<HourlyTurn, 25> table{};
    for (std::size_t h = 0; h < table.size(); ++h) {
      const double anomaly = static_cast<double>(h) * kAnomalyRadiansPerHour;
      const double sidereal = static_cast<double>(h) * kSiderealRadiansPerHour;
      table[h] = {{std::cos(anomaly), std::sin(anomaly)}, {std::cos(sidereal), std::sin(sidereal)}};
    }
    return table;
  }();
  return turns[static_cast<std::size_t>(hours)];
}

// hour / 24 of the hours 0..24, as SunAltitudeSine divides them.
constexpr auto kFractionOfDay = [] {
  std::array<double, 25> fractions{};
  for (std::size_t h = 0; h < fractions.size(); ++h) fractions[h] = static_cast<double>(h) / 24;
  return fractions;
}();

double ArcsecondsOfCentre(const CosSin& m) { return 6893 * m.s + 72 * (2 * m.s * m.c); }

// How far a parabola through three hourly samples strays from the sine of
// the Sun's altitude between them, at most: max |f'''| / 6 |x (x^2 - 1)|,
// with f''' at most cos(lat) times the cube of the 0.2625 rad an hour by
// which the hour angle grows, is 0.0012; with room to spare.
constexpr double kParabolaStray = 0.002;

// The angle brought within half a turn of 0.
double WithinHalfTurn(double angle) { return angle - kTwoPi * std::round(angle / kTwoPi); }

// The sine of the Sun's altitude above that of the limit at one hour, the
// level about which the hour angle H swings it, and by how much:
// above = level + swing cos(H).
struct HourSample {
  double above;
  double level;
  double swing;
  CosSin hour_angle;
};

// The step (radians) of the sidereal time against the run of the hours
// where the MJD passes the (k + 1)-th whole day after midnight's, worked
// out once.
double DayStep(const DarkSkySearch& search, int k) {
  std::optional<double>& step = search.day_steps[k];
  if (!step) {
    const double next = search.day0 + k + 1;
    const double turned = search.theta0 + kSiderealRadiansPerHour * 24 * (next - search.date);
    step = WithinHalfTurn(Radians(15 * LocalSiderealTime(next, search.longitude)) - turned);
  }
  return *step;
}

// The Sun's altitude above the limit at a whole local hour of the search's
// date.
//
// The formulas of SunAltitudeSine, with their cosines and sines turned on
// from those of the date's midnight: the Sun's anomaly and the sidereal
// time by the turns of whole hours, the longitude further by the small
// change of the equation of centre; the right ascension enters through the
// cosine and sine of its double half-angle instead of its arctangent. The
// sidereal time keeps the rounding of each hour's MJD and its small step
// where the MJD passes a whole day, as LocalSiderealTime has them. So a date
// costs three sine-cosine pairs instead of five calls of the sine an hour,
// and the samples agree with SunAltitudeSine to about 1e-13, a few
// nanoseconds of the time they give (1e-11 within a second of arc of 12 h
// right ascension, where the half-angle form itself loses digits).
HourSample AboveLimitAtHour(const DarkSkySearch& search, int hour) {
  const HourlyTurn& turn = TurnIn(hour);
  const double fraction = kFractionOfDay[static_cast<std::size_t>(hour)];
  const double mjd = search.date + fraction;
  const CosSin anomaly = CombineCosSin(search.anomaly0.c, search.anomaly0.s, turn.anomaly.c, turn.anomaly.s);
  const double centre_change = 6191.2 * fraction / 36525 + (ArcsecondsOfCentre(anomaly) - search.centre0);
  const CosSin along = TurnedBy(turn.anomaly, centre_change * kRadiansPerArcsecond);
  const CosSin l = CombineCosSin(search.longitude0.c, search.longitude0.s, along.c, along.s);
  const double y = 0.91748 * l.s;
  const double z = 0.39778 * l.s;
  const double rho = std::sqrt(1 - z * z);
  // The right ascension alpha = 2 arctan(y / (x + rho)), x = cos l.
  const double p = l.c + rho;
  const double scale = 1 / (p * p + y * y);
  const CosSin alpha{(p * p - y * y) * scale, 2 * p * y * scale};
  // The hour's MJD as rounded, and the day it counts its UT from.
  double sidereal_step = kSiderealRadiansPerHour * 24 * ((mjd - search.date) - fraction);
  const double day = static_cast<double>(static_cast<std::int64_t>(mjd));  // std::trunc, in line
  if (day != search.day0) sidereal_step += DayStep(search, day == search.day0 + 1 ? 0 : 1);
  const CosSin at_hour = CombineCosSin(search.sidereal0.c, search.sidereal0.s, turn.sidereal.c, turn.sidereal.s);
  const CosSin theta = TurnedBy(at_hour, sidereal_step);
  const CosSin hour_angle{theta.c * alpha.c + theta.s * alpha.s, theta.s * alpha.c - theta.c * alpha.s};
  return {AltitudeSine(search.cos_lat, search.sin_lat, {0, z, rho}, hour_angle.c) - search.sin_h0,
          search.sin_lat * z - search.sin_h0, search.cos_lat * rho, hour_angle};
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

// The hour angle sweeps this arc in two hours at most (the sidereal time's
// turn, less the Sun's own motion), and the sine of the Sun's declination
// moves by less than 0.0007 meanwhile.
constexpr double kIntervalArc = 0.526;
constexpr double kIntervalOfDeclination = 0.0007;

// Whether the parabola of an interval can have no zero, from the sample at
// one end of it (the start when `onwards`, else the end): while the hour
// angle sweeps its arc, the level and the swing stay within the drift of
// the declination, and the sine of the altitude within the range that
// gives, further from 0 than a parabola through the samples can stray.
bool ZeroFreeFrom(const HourSample& end, bool onwards, const DarkSkySearch& search) {
  static const CosSin arc{std::cos(kIntervalArc), std::sin(kIntervalArc)};
  const CosSin& h = end.hour_angle;
  const double far = onwards ? h.c * arc.c - h.s * arc.s : h.c * arc.c + h.s * arc.s;
  // The arc passes the lower culmination (H = 180 deg) or the upper (0).
  const bool lower = (onwards ? h.s >= 0 : h.s <= 0) && h.c <= -arc.c;
  const bool upper = (onwards ? h.s <= 0 : h.s >= 0) && h.c >= arc.c;
  const double cos_low = lower ? -1 : std::min(h.c, far);
  const double cos_high = upper ? 1 : std::max(h.c, far);
  const double drift = kIntervalOfDeclination * (std::abs(search.sin_lat) + search.cos_lat);
  return end.level + end.swing * cos_low - drift > kParabolaStray ||
         end.level + end.swing * cos_high + drift < -kParabolaStray;
}

// The parabolas through three samples of each interval in `wanted`, taken in
// the order of the day until both crossings are found. An interval takes the
// sample at its start from the interval before it when that was sampled, and
// samples it afresh otherwise: the same value either way. An interval whose
// parabola can have no zero, as ZeroFreeFrom tells from the sample at its
// start (or, when that is not at hand, at its end), counts as sampled
// without one, as it would have been.
Crossings ScanIntervals(const DarkSkySearch& search, unsigned wanted) {
  Crossings c;
  HourSample start{};
  int start_hour = -1;
  for (unsigned left = wanted & kWholeDay; left != 0 && !(c.rise && c.set); left &= left - 1) {
    const int k = std::countr_zero(left);
    const int hour = 2 * k + 1;
    c.scanned |= IntervalBit(k);
    c.last = k;
    HourSample end{};
    if (start_hour == hour - 1) {
      if (ZeroFreeFrom(start, true, search)) {
        start_hour = -1;
        continue;
      }
      end = AboveLimitAtHour(search, hour + 1);
    } else {
      end = AboveLimitAtHour(search, hour + 1);
      if (ZeroFreeFrom(end, false, search)) {
        start = end;
        start_hour = hour + 1;
        continue;
      }
      start = AboveLimitAtHour(search, hour - 1);
    }
    const double y_minus = start.above;
    const double y0 = AboveLimitAtHour(search, hour).above;
    const double y_plus = end.above;
    const IntervalCrossings found = CrossingsInInterval(hour, y_minus, y0, y_plus);
    if (found.rise) {
      c.t_rise = *found.rise;
      c.rise = true;
    }
    if (found.set) {
      c.t_set = *found.set;
      c.set = true;
    }
    if (found.rise || found.set) c.zeros |= IntervalBit(k);
    start = end;
    start_hour = hour + 1;
  }
  return c;
}

// The intervals next to those that held the crossings of an earlier date (a
// crossing moves by minutes from one date to the next), and the first one
// when the last is among them, for the check of AsTheWholeDay.
unsigned NearTheCrossings(const DarkSkyCrossings& earlier) {
  const auto interval = [](double hour) {
    return static_cast<int>(std::clamp(std::floor(hour / 2), 0.0, kIntervals - 1.0));
  };
  unsigned near = 0;
  for (const int k : {interval(earlier.rise), interval(earlier.set)}) {
    near |= IntervalBit(k - 1) | IntervalBit(k) | IntervalBit(k + 1);
  }
  if (near & IntervalBit(kIntervals - 1)) near |= IntervalBit(0);
  return near;
}

// Whether a search of some of the intervals ends as the search of the whole
// day does: with both crossings, and every interval it skipped before it
// stopped free of zeros. A parabola through three samples has a zero only
// where the sine of the Sun's altitude comes within kParabolaStray of the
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

// Whether the Sun stays so far from the limit all day that no parabola of
// the search can have a zero, as in most nights without darkness and in the
// polar night: the search of the whole day then finds no crossing, and
// need not be made. The sine of the altitude above the limit is
// sin(lat) z + cos(lat) rho cos(H) - sin(-depth), with z and rho the sine
// and cosine of the Sun's declination, z moving by less than 0.008 in a
// day, whatever the hour angle H; it must stay further from 0 than a
// parabola through the samples can stray from it.
bool FarFromTheLimitAllDay(const DarkSkySearch& search) {
  constexpr double kDayOfDeclination = 0.008;
  const double z0 = 0.39778 * search.longitude0.s;
  const double z_low = z0 - kDayOfDeclination;
  const double z_high = z0 + kDayOfDeclination;
  const double nearest_equator = z_low > 0 ? z_low : z_high < 0 ? -z_high : 0;
  const double swing = search.cos_lat * std::sqrt(1 - nearest_equator * nearest_equator);
  const double level_low = std::min(search.sin_lat * z_low, search.sin_lat * z_high) - search.sin_h0;
  const double level_high = std::max(search.sin_lat * z_low, search.sin_lat * z_high) - search.sin_h0;
  return level_low - swing > kParabolaStray || level_high + swing < -kParabolaStray;
}

}  // namespace

DarkSkySearch DarkSkySearchOf(std::int16_t day, std::int16_t month, std::int16_t year, const SiteHorizon& site,
                              double depth) {
  const double zone = -site.ut_correction / 24;
  DarkSkySearch search{MjdFromDate(day, month, year, 0) - zone, site.longitude, site.cos_lat, site.sin_lat,
                       std::sin(Radians(-depth))};
  const double t = CenturiesFromMjd(search.date);
  const double m = LowPrecisionAnomaly(t);
  search.anomaly0 = CosSinOf(m);
  search.centre0 = ArcsecondsOfCentre(search.anomaly0);
  const double l = LowPrecisionLongitude(t, m, search.centre0);
  search.longitude0 = CosSinOf(l);
  search.theta0 = Radians(15 * LocalSiderealTime(search.date, site.longitude));
  search.sidereal0 = CosSinOf(search.theta0);
  search.day0 = std::trunc(search.date);
  return search;
}

std::optional<DarkSkyCrossings> CrossingsOfDate(const DarkSkySearch& search,
                                                const std::optional<DarkSkyCrossings>& earlier) {
  if (FarFromTheLimitAllDay(search)) return std::nullopt;
  Crossings c;
  if (earlier) c = ScanIntervals(search, NearTheCrossings(*earlier));
  if (!AsTheWholeDay(c)) c = ScanIntervals(search, kWholeDay);
  if (!(c.rise && c.set)) return std::nullopt;
  return DarkSkyCrossings{c.t_rise, c.t_set};
}
