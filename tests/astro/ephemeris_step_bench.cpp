// SPDX-License-Identifier: GPL-3.0-or-later
// One step of an ephemeris run in twilight mode, with everything it computes
// except the screen: the Sun of date precessed to 2000.0, the comet's state
// precessed from the equinox of its elements, the Moon, the comet's altitude
// and the twilight limits of the step's date. What a run works out once for
// all its dates, the site's latitude, the precession from the equinox of
// the elements and the obliquity of 2000.0, stays outside the step, as in
// the run.
//
// IntegratedEphemerisStep is the same step for a comet that moves under
// the planets from the epoch of its elements, for dates after the first:
// the comet's state comes from its integration in place of its conic. The
// goal: at most twice EphemerisStep.
#include <benchmark/benchmark.h>

#include <string_view>

#include "astro/calendar.h"
#include "astro/frames.h"
#include "astro/horizon.h"
#include "astro/kepler.h"
#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/time_scales.h"
#include "ephemeris/twilight.h"
#include "propagator/comet_motion.h"

namespace {

void IgnoreLine(std::string_view) {}

// What a step computes from the comet's geocentric place on: R.A. and
// declination, the Moon, the comet's altitude and the twilight limits of the
// step's date.
void FinishStep(const CalendarDate& date, const Vector3& geocentric, const EquatorRotation& to_equator,
                const SiteHorizon& site, TwilightLimits& limits) {
  const PolarCoordinates radec = CartesianToPolar(EclipticToEquatorial(to_equator, geocentric));
  const MoonState moon = MoonCircumstances(date.day, date.month, date.year, date.hour, site, IgnoreLine);
  const double altitude = HorizonAltitude(date.day, date.month, date.year, 21.0, radec.lon / 15, radec.lat, site);
  limits = DarkSkyLimits(date.day, date.month, date.year, site, limits, kAstronomicalTwilight);
  benchmark::DoNotOptimize(moon);
  benchmark::DoNotOptimize(altitude);
  benchmark::DoNotOptimize(limits);
}

void EphemerisStep(benchmark::State& state) {
  const SiteHorizon site(ObservingSite{50, 10, 0});
  const Matrix3 orientation = GaussianVectors(58.14, 89.43, 130.59);  // Hale-Bopp-like, 1950.0
  const double t_peri = CenturiesFromMjd(50538.0);
  const double t_elements = CenturiesFromEquinox(1950);
  const double q = 0.914;
  const double e = 0.995;
  const Matrix3 elements_to_2000 = PrecessionMatrix(t_elements, 0);
  const EquatorRotation to_equator = EquatorRotationOf(0);
  TwilightLimits limits{};
  double mjd = 50400.8;
  for (auto _ : state) {
    const double t = CenturiesFromMjd(mjd);
    const CalendarDate date = DateFromMjd(mjd);
    const SunCoordinates sun = SunPosition(t);
    const Vector3 earth_to_sun = ApplyMatrix(PrecessionMatrix(t, 0), PolarToCartesian(sun.r, sun.b, sun.l));
    const StateVector comet = KeplerPosition(t_peri, t, q, e, orientation, IgnoreLine);
    const Vector3 r = ApplyMatrix(elements_to_2000, comet.position);
    FinishStep(date, {r.x + earth_to_sun.x, r.y + earth_to_sun.y, r.z + earth_to_sun.z}, to_equator, site, limits);
    mjd += 1;
  }
}
BENCHMARK(EphemerisStep);

void IntegratedEphemerisStep(benchmark::State& state) {
  const SiteHorizon site(ObservingSite{50, 10, 0});
  const Matrix3 orientation = GaussianVectors(58.14, 89.43, 130.59);  // Hale-Bopp-like, 2000.0
  const double t_peri = CenturiesFromMjd(50538.0);
  const double epoch = 50600;  // after perihelion, as a list has it
  const EquatorRotation to_equator = EquatorRotationOf(0);
  const StateVector conic = KeplerPosition(t_peri, CenturiesFromMjd(epoch), 0.914, 0.995, orientation, IgnoreLine);
  PlanetFields fields(*InstalledPlanetTable());
  CometMotion motion(
      fields, epoch,
      {EclipticToEquatorial(to_equator, conic.position), EclipticToEquatorial(to_equator, conic.velocity)});
  TwilightLimits limits{};
  double mjd = 50400.8;
  benchmark::DoNotOptimize(motion.At(TerrestrialMjd(mjd - 1)));  // the walk to the first date
  for (auto _ : state) {
    const double t = CenturiesFromMjd(mjd);
    const CalendarDate date = DateFromMjd(mjd);
    const double tt = TerrestrialCenturies(t);
    const SunCoordinates sun = SunPosition(tt);
    const Vector3 earth_to_sun = ApplyMatrix(PrecessionMatrix(tt, 0), PolarToCartesian(sun.r, sun.b, sun.l));
    const StateVector comet = *motion.At(MjdFromCenturies(tt));
    const Vector3 r = EquatorialToEcliptic(to_equator, comet.position);
    FinishStep(date, {r.x + earth_to_sun.x, r.y + earth_to_sun.y, r.z + earth_to_sun.z}, to_equator, site, limits);
    mjd += 1;
  }
}
BENCHMARK(IntegratedEphemerisStep);

}  // namespace
