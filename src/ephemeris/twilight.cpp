#include "ephemeris/twilight.h"

#include <cmath>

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

struct LimitTime {
  double ut;
  double hours;
  double minutes;
};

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

TwilightLimits DarkSkyLimits(std::int16_t day, std::int16_t month, std::int16_t year, const ObservingSite& site,
                             const TwilightLimits& previous) {
  const double sin_h0 = std::sin(Radians(-18));
  const double zone = -site.ut_correction / 24;
  const double date = MjdFromDate(day, month, year, 0) - zone;  // local midnight, in UT
  const double sin_lat = std::sin(Radians(site.latitude));
  const double cos_lat = std::cos(Radians(site.latitude));
  const auto above_limit = [&](int hour) {
    return SunAltitudeSine(date, hour, site.longitude, cos_lat, sin_lat) - sin_h0;
  };

  bool rise = false;
  bool set = false;
  double t_rise = 0;
  double t_set = 0;
  double y_minus = above_limit(0);
  // Twelve two-hour intervals centred on the local hours 1, 3, ..., 23.
  for (int hour = 1; hour < 25 && !(rise && set); hour += 2) {
    const double y0 = above_limit(hour);
    const double y_plus = above_limit(hour + 1);
    const QuadraticRoots roots = QuadraticZeros(y_minus, y0, y_plus);
    if (roots.nz == 1) {
      if (y_minus < 0) {
        t_rise = hour + roots.zero1;
        rise = true;
      } else {
        t_set = hour + roots.zero1;
        set = true;
      }
    } else if (roots.nz == 2) {
      rise = set = true;
      if (roots.ye < 0) {
        t_rise = hour + roots.zero2;
        t_set = hour + roots.zero1;
      } else {
        t_rise = hour + roots.zero1;
        t_set = hour + roots.zero2;
      }
    }
    y_minus = y_plus;
  }
  if (!(rise && set)) return previous;

  const LimitTime morning = RoundToMinute(t_rise + site.ut_correction);
  const LimitTime evening = RoundToMinute(t_set + site.ut_correction);
  return {morning.ut, morning.hours, morning.minutes, evening.ut, evening.hours, evening.minutes};
}
