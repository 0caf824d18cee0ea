// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/position.h"

#include <algorithm>
#include <cmath>

#include "astro/constants.h"
#include "astro/kepler.h"
#include "astro/numeric.h"
#include "astro/sun.h"
#include "astro/time_scales.h"
#include "propagator/displacement_bound.h"

using astro::Frac;

namespace {

// Days of light time per AU, as the run has always taken it.
constexpr double kLightDaysPerAu = 0.00578;
// log10 e, as the magnitude formula has always taken it.
constexpr double kLog10E = 0.434;

// The rotation between the ecliptic and the equator of J2000, in which the
// comets are integrated.
const EquatorRotation& J2000Equator() {
  static const EquatorRotation rotation = EquatorRotationOf(0);
  return rotation;
}

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

SunFromEarth SunSeenFromEarth(double t, double t_eqx_out) {
  const double tt = TerrestrialCenturies(t);
  const SunCoordinates sun = SunPosition(tt);
  const Vector3 sun_of_date{sun.r * CosDeg(sun.b) * CosDeg(sun.l), sun.r * CosDeg(sun.b) * SinDeg(sun.l),
                            sun.r * SinDeg(sun.b)};
  return {tt, ApplyMatrix(PrecessionMatrix(tt, t_eqx_out), sun_of_date)};
}

CometPosition CometPositionAt(const OrbitSetup& orbit, double t, double t_eqx_out, TextSink line_out) {
  return CometPositionAt(orbit, OutputFrameOf(orbit, t_eqx_out), t, line_out);
}

OutputFrame OutputFrameOf(const OrbitSetup& orbit, double t_eqx_out) {
  OutputFrame frame{t_eqx_out, PrecessionMatrix(orbit.t_eqx_elements, t_eqx_out), EquatorRotationOf(t_eqx_out)};
  if (t_eqx_out != 0) frame.j2000_to_output = PrecessionMatrix(0, t_eqx_out);
  return frame;
}

std::shared_ptr<CometMotion> IntegratedMotion(const OrbitSetup& orbit, const IntegratorSettings& settings) {
  const PlanetTable* planets = InstalledPlanetTable();
  if (!orbit.epoch || !planets || !PlanetTable::Covers(orbit.epoch->mjd)) return nullptr;
  bool solver_said = false;
  const StateVector conic = KeplerPosition(orbit.t_peri, CenturiesFromMjd(orbit.epoch->mjd), orbit.q, orbit.e,
                                           orbit.orientation, [&](std::string_view) { solver_said = true; });
  // The integration runs in the equator of J2000, which the elements of
  // another equinox reach by their precession first.
  const Matrix3 to_2000 = PrecessionMatrix(orbit.t_eqx_elements, 0);
  const bool of_2000 = orbit.t_eqx_elements == 0;
  const StateVector at_epoch{
      EclipticToEquatorial(J2000Equator(), of_2000 ? conic.position : ApplyMatrix(to_2000, conic.position)),
      EclipticToEquatorial(J2000Equator(), of_2000 ? conic.velocity : ApplyMatrix(to_2000, conic.velocity))};
  if (solver_said || !IsFinite(at_epoch.position) || !IsFinite(at_epoch.velocity)) return nullptr;
  return std::make_shared<CometMotion>(InstalledPlanetFields(), orbit.epoch->mjd, at_epoch, settings);
}

namespace {

// The comet's heliocentric state at `tt` (TT, Julian centuries) in the
// ecliptic of the output equinox; `integrated` says whence.
StateVector HeliocentricStateAt(const OrbitSetup& orbit, const OutputFrame& frame, double tt, TextSink line_out,
                                bool& integrated) {
  const double mjd = MjdFromCenturies(tt);
  if (orbit.motion && orbit.motion->Covers(mjd)) {
    if (const std::optional<StateVector> state = orbit.motion->At(mjd)) {
      integrated = true;
      const Matrix3& to_output = frame.j2000_to_output;
      return {ApplyMatrix(to_output, EquatorialToEcliptic(J2000Equator(), state->position)),
              ApplyMatrix(to_output, EquatorialToEcliptic(J2000Equator(), state->velocity))};
    }
  }
  integrated = false;
  const StateVector comet = KeplerPosition(orbit.t_peri, tt, orbit.q, orbit.e, orbit.orientation, line_out);
  return {ApplyMatrix(frame.elements_to_output, comet.position), ApplyMatrix(frame.elements_to_output, comet.velocity)};
}

}  // namespace

CometPosition CometPositionAt(const OrbitSetup& orbit, const OutputFrame& frame, double t, TextSink line_out) {
  return CometPositionAt(orbit, frame, SunSeenFromEarth(t, frame.t_eqx_out), line_out);
}

CometPosition CometPositionAt(const OrbitSetup& orbit, const OutputFrame& frame, const SunFromEarth& sun,
                              TextSink line_out) {
  const Vector3& earth_to_sun = sun.earth_to_sun;
  bool integrated = false;
  const StateVector comet = HeliocentricStateAt(orbit, frame, sun.tt, line_out, integrated);
  const Vector3& heliocentric = comet.position;
  const Vector3& velocity = comet.velocity;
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
                       equatorial,
                       comet,
                       integrated};
}

double LawMagnitude(double m0, double n, double earth_distance, double sun_distance) {
  return (EarthDistanceTerm(earth_distance) + m0) + n * SunDistanceTerm(sun_distance);
}

double LawMagnitudeChange(const OrbitSetup& orbit, const CometPosition& at, double days, double sun_shift,
                          double displacement) {
  if (!(orbit.q > 0 && orbit.e >= 0 && std::isfinite(orbit.n))) return INFINITY;
  // Every conic is fastest at perihelion: v^2 = k^2 (1 + e) / q; for an
  // integrated position, v = k^2 (1 + e) / h of the conic through its state,
  // h its angular momentum, since over a night the planets turn that conic
  // by far less than the slack below.
  double speed = kGaussK * std::sqrt((1 + orbit.e) / orbit.q);
  if (at.integrated) {
    const Vector3& r = at.heliocentric.position;
    const Vector3& v = at.heliocentric.velocity;
    const Vector3 h = Cross(r, v);
    const Vector3 v_cross_h = Cross(v, h);
    const double mu = kGaussK * kGaussK;
    const double length = Length(r);
    // A state at the Sun or on a line through it gives no conic to bound.
    if (!(length > 0 && Length(h) > 0)) return INFINITY;
    const double e =
        Length({v_cross_h.x / mu - r.x / length, v_cross_h.y / mu - r.y / length, v_cross_h.z / mu - r.z / length});
    speed = mu * (1 + e) / Length(h);
    if (!std::isfinite(speed)) return INFINITY;
  }
  // Room for the solvers, which give a position to far better than this.
  const auto slack = [](double distance) { return 1e-5 * (1 + distance); };
  const double moved = speed * std::fabs(days) + displacement;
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

bool MovesUnderThePlanets(const OrbitSetup& orbit, double mjd) {
  return orbit.epoch && InstalledPlanetTable() != nullptr && PlanetTable::Covers(orbit.epoch->mjd) &&
         PlanetTable::Covers(mjd);
}

std::optional<double> DisplacementFromConic(const OrbitSetup& orbit, const OutputFrame& frame,
                                            const CometPosition& conic, double tt, double days_on) {
  const double mjd = MjdFromCenturies(tt);
  // A damaged record's orbit is none to integrate either.
  if (!MovesUnderThePlanets(orbit, mjd) || !PlanetTable::Covers(mjd + days_on) || !(orbit.q > 0)) return std::nullopt;
  const PlanetTable* planets = InstalledPlanetTable();
  // The planets stand in the frame of 2000.0.
  if (frame.t_eqx_out != 0) return INFINITY;
  const double epoch = orbit.epoch->mjd;
  const double days = std::max(std::fabs(mjd - epoch), std::fabs(mjd + days_on - epoch));
  const double anchor_days = std::max(std::fabs(mjd - epoch), std::fabs(days_on));
  // Within those days of the conic's position the conic stays between its
  // perihelion and aphelion and moves at most at its perihelion speed.
  const double speed = kGaussK * std::sqrt((1 + orbit.e) / orbit.q);
  const double r = Length(conic.heliocentric.position);
  const double least = std::max(orbit.q, r - speed * anchor_days);
  double greatest = r + speed * anchor_days;
  if (orbit.e < 1) greatest = std::min(greatest, orbit.q * (1 + orbit.e) / (1 - orbit.e));
  // The comets of a list are taken at the same instants, so the planets
  // there are worked out once.
  static struct {
    const PlanetTable* table = nullptr;
    double mjd = NAN;
    PlanetPositions planets;
  } at_anchor;
  if (at_anchor.table != planets || at_anchor.mjd != mjd) at_anchor = {planets, mjd, planets->At(mjd)};
  const Vector3 anchor = EclipticToEquatorial(J2000Equator(), conic.heliocentric.position);
  return PlanetsDisplacementBound(at_anchor.planets, {days, least, greatest, speed, anchor, anchor_days});
}
