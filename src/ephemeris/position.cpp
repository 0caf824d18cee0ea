// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/position.h"

#include <algorithm>
#include <cmath>

#include "astro/constants.h"
#include "astro/kepler.h"
#include "astro/numeric.h"
#include "astro/sun.h"

using astro::Frac;

namespace {

// Days of light time per AU, as the run has always taken it.
constexpr double kLightDaysPerAu = 0.00578;
// log10 e, as the magnitude formula has always taken it.
constexpr double kLog10E = 0.434;

}  // namespace

SunFromEarth SunSeenFromEarth(double t, double t_eqx_out) {
  const SunCoordinates sun = SunPosition(t);
  const Vector3 sun_of_date{sun.r * CosDeg(sun.b) * CosDeg(sun.l), sun.r * CosDeg(sun.b) * SinDeg(sun.l),
                            sun.r * SinDeg(sun.b)};
  return {t, ApplyMatrix(PrecessionMatrix(t, t_eqx_out), sun_of_date)};
}

CometPosition CometPositionAt(const OrbitSetup& orbit, double t, double t_eqx_out, TextSink line_out) {
  return CometPositionAt(orbit, OutputFrameOf(orbit, t_eqx_out), t, line_out);
}

OutputFrame OutputFrameOf(const OrbitSetup& orbit, double t_eqx_out) {
  return {t_eqx_out, PrecessionMatrix(orbit.t_eqx_elements, t_eqx_out), EquatorRotationOf(t_eqx_out)};
}

CometPosition CometPositionAt(const OrbitSetup& orbit, const OutputFrame& frame, double t, TextSink line_out) {
  return CometPositionAt(orbit, frame, SunSeenFromEarth(t, frame.t_eqx_out), line_out);
}

CometPosition CometPositionAt(const OrbitSetup& orbit, const OutputFrame& frame, const SunFromEarth& sun,
                              TextSink line_out) {
  const Matrix3& elements_to_output = frame.elements_to_output;
  const double t = sun.t;
  const Vector3& earth_to_sun = sun.earth_to_sun;

  const StateVector comet = KeplerPosition(orbit.t_peri, t, orbit.q, orbit.e, orbit.orientation, line_out);
  const Vector3 heliocentric = ApplyMatrix(elements_to_output, comet.position);
  const Vector3 velocity = ApplyMatrix(elements_to_output, comet.velocity);
  const double r = Length(heliocentric);

  Vector3 geocentric{heliocentric.x + earth_to_sun.x, heliocentric.y + earth_to_sun.y, heliocentric.z + earth_to_sun.z};
  const double delta = Length(geocentric);
  const double tau = kLightDaysPerAu * delta;
  geocentric =
      Vector3{geocentric.x - tau * velocity.x, geocentric.y - tau * velocity.y, geocentric.z - tau * velocity.z};

  const Vector3 equatorial = EclipticToEquatorial(frame.to_equator, geocentric);
  const PolarCoordinates polar = CartesianToPolar(equatorial);
  return CometPosition{polar.lon / 15,
                       polar.lat,
                       polar.r,
                       delta,
                       r,
                       LawMagnitude(orbit.m0, orbit.n, polar.r, r),
                       AngleBetween(earth_to_sun, geocentric),
                       equatorial};
}

double LawMagnitude(double m0, double n, double earth_distance, double sun_distance) {
  return (EarthDistanceTerm(earth_distance) + m0) + n * SunDistanceTerm(sun_distance);
}

double LawMagnitudeChange(const OrbitSetup& orbit, const CometPosition& at, double days, double sun_shift) {
  if (!(orbit.q > 0 && orbit.e >= 0 && std::isfinite(orbit.n))) return INFINITY;
  // Every conic is fastest at perihelion: v^2 = k^2 (1 + e) / q.
  const double speed = kGaussK * std::sqrt((1 + orbit.e) / orbit.q);
  // Room for the solvers, which give a position to far better than this.
  const auto slack = [](double distance) { return 1e-5 * (1 + distance); };
  const double moved = speed * std::fabs(days);
  const double sun_least = at.sun_distance - moved - slack(at.sun_distance);
  const double sun_most = at.sun_distance + moved + slack(at.sun_distance);
  // The geometric distance from the Earth changes by at most the comet's
  // and the Sun's moves; the light time then takes the comet back along its
  // velocity by kLightDaysPerAu times that distance.
  const double earth_moved = moved + std::fabs(sun_shift) + slack(at.geometric_distance + at.sun_distance);
  const double light = kLightDaysPerAu * speed;
  const double earth_least = (at.geometric_distance - earth_moved) * (1 - light);
  const double earth_most = (at.geometric_distance + earth_moved) * (1 + light);
  if (!(sun_least > 0 && earth_least > 0)) return INFINITY;
  const auto widest = [](double value, double least, double most) {
    return std::log(std::max(value / least, most / value));
  };
  // The two terms of the law, each by its widest change.
  return 5 * kLog10E * widest(at.earth_distance, earth_least, earth_most) +
         std::fabs(orbit.n) * 2.5 * kLog10E * widest(at.sun_distance, sun_least, sun_most);
}

double EarthDistanceTerm(double earth_distance) { return 5 * kLog10E * std::log(earth_distance); }

double SunDistanceTerm(double sun_distance) { return 2.5 * kLog10E * std::log(sun_distance); }

ApparentMotion MotionBetween(double previous_ra, double previous_dec, double ra, double dec, double step) {
  if (ra < 1 && previous_ra > 23) ra += 24;
  if (ra > 23 && previous_ra < 1) ra -= 24;
  const double mean_dec = (dec + previous_dec) / 2;
  const double d_ra = ra - previous_ra;     // hours
  const double d_dec = dec - previous_dec;  // degrees
  // Arcminutes per hour along the parallel and in declination.
  const double a = 37.5 * d_ra * std::cos(mean_dec / kDegreesPerRadian) / step;
  const double d = 2.5 * d_dec / step;
  const double motion = 60 * std::sqrt(d * d + a * a);

  double angle = 0;
  if (d_dec == 0) {
    angle = d_ra > 0 ? 90 : d_ra < 0 ? 270 : 0;
  } else if (d_ra == 0) {
    angle = d_dec > 0 ? 0 : 180;
  } else {
    angle = std::atan(a / d) * kDegreesPerRadian;
    if (d_dec < 0) angle += 180;
    if (d_ra < 0 && d_dec > 0) angle += 360;
  }
  if (angle < 0) angle += 360;
  // An angle a hair short of north rounds to 360 when the turn is added.
  if (angle >= 360) angle -= 360;
  return ApparentMotion{motion, angle};
}

SexagesimalParts SplitPosition(double value) {
  const double minutes = Frac(value) * 60;
  const auto whole = static_cast<std::int8_t>(astro::TruncInteger(value));
  auto min = static_cast<std::int8_t>(astro::TruncInteger(minutes));
  auto sec = static_cast<std::int8_t>(astro::TruncInteger(Frac(minutes) * 60));
  if (whole < 0) {
    min = static_cast<std::int8_t>(-min);
    sec = static_cast<std::int8_t>(-sec);
  }
  return SexagesimalParts{whole, min, sec};
}
