// SPDX-License-Identifier: GPL-3.0-or-later
// One step of an ephemeris run in twilight mode, with everything it computes
// except the screen: the Sun of date precessed to 2000.0, the comet's state
// precessed from the equinox of its elements, the Moon, the comet's altitude
// and the twilight limits of the step's date. What a run works out once for
// all its dates, the site's latitude, the precession from the equinox of
// the elements and the obliquity of 2000.0, stays outside the step, as in
// the run.
#include <benchmark/benchmark.h>

#include <string_view>

#include "astro/calendar.h"
#include "astro/frames.h"
#include "astro/horizon.h"
#include "astro/kepler.h"
#include "astro/moon.h"
#include "astro/sun.h"
#include "ephemeris/twilight.h"

namespace {

void IgnoreLine(std::string_view) {}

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
    const Vector3 geocentric{r.x + earth_to_sun.x, r.y + earth_to_sun.y, r.z + earth_to_sun.z};
    const PolarCoordinates radec = CartesianToPolar(EclipticToEquatorial(to_equator, geocentric));
    const MoonState moon = MoonCircumstances(date.day, date.month, date.year, date.hour, site, IgnoreLine);
    const double altitude = HorizonAltitude(date.day, date.month, date.year, 21.0, radec.lon / 15, radec.lat, site);
    limits = DarkSkyLimits(date.day, date.month, date.year, site, limits, kAstronomicalTwilight);
    benchmark::DoNotOptimize(moon);
    benchmark::DoNotOptimize(altitude);
    benchmark::DoNotOptimize(limits);
    mjd += 1;
  }
}
BENCHMARK(EphemerisStep);

}  // namespace
