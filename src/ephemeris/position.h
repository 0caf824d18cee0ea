// SPDX-License-Identifier: GPL-3.0-or-later
// The comet as seen from the Earth at one instant, and its apparent motion
// between two positions: the computation of a run without its screen.
#pragma once

#include <cstdint>

#include "astro/kepler.h"
#include "astro/text_sink.h"
#include "ephemeris/state.h"

struct CometPosition {
  double ra;                  // hours, 0 <= ra < 24, equinox t_eqx_out
  double dec;                 // degrees
  double earth_distance;      // AU, after the light-time correction
  double geometric_distance;  // AU, before it
  double sun_distance;        // AU
  double magnitude;
  double elongation;   // degrees from the Sun, 0..180 (the angle Sun - Earth - comet)
  Vector3 geocentric;  // AU, equatorial for t_eqx_out, after the light-time correction
  // The comet's heliocentric state (AU, AU per day), ecliptic of t_eqx_out,
  // and whether it comes from the motion under the planets (else from the
  // conic of the elements).
  StateVector heliocentric;
  bool integrated;
};

// What every comet's position at time t takes of the Sun: its geocentric
// vector of date, precessed to the equinox t_eqx_out. The same for all
// comets at one instant, so computed once for them.
struct SunFromEarth {
  double tt;             // the instant in TT, Julian centuries from 2000.0
  Vector3 earth_to_sun;  // ecliptic of t_eqx_out, AU
};
// At time t in UT (Julian centuries from 2000.0): the Sun's theory runs on
// TT = UT + Delta T.
SunFromEarth SunSeenFromEarth(double t, double t_eqx_out);

// Astrometric position at time t (UT, Julian centuries from 2000.0) for the
// equinox t_eqx_out: the Sun of date and the comet's heliocentric state,
// both at TT = UT + Delta T and in that equinox; the light time applied
// once, linearly in the comet's velocity. The state is that of the motion
// under the planets where the orbit has it for that instant, else that of
// the conic of the elements precessed from their equinox. Solver messages
// go to `line_out`.
CometPosition CometPositionAt(const OrbitSetup& orbit, double t, double t_eqx_out, TextSink line_out);

// What the positions of one comet for one output equinox share: the
// precession from the equinox of the elements and the rotation to the
// equator, worked out once for a run of dates, and the turn of the
// integrated state, of the ecliptic and equinox of 2000.0, into the output
// equinox (none for 2000.0 itself).
struct OutputFrame {
  double t_eqx_out = 0;
  Matrix3 elements_to_output{};
  EquatorRotation to_equator{1, 0};
  Matrix3 j2000_to_output{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};
OutputFrame OutputFrameOf(const OrbitSetup& orbit, double t_eqx_out);
CometPosition CometPositionAt(const OrbitSetup& orbit, const OutputFrame& frame, double t, TextSink line_out);
// The same with the Sun of that instant computed before.
CometPosition CometPositionAt(const OrbitSetup& orbit, const OutputFrame& frame, const SunFromEarth& sun,
                              TextSink line_out);

// The comet's motion under the planets from the epoch of its elements: none
// when the record names no epoch, the planets' table is missing or does
// not cover it, or the conic gives no sound state there (its solver's
// complaint then comes with each two-body position).
std::shared_ptr<CometMotion> IntegratedMotion(const OrbitSetup& orbit, const IntegratorSettings& settings = {});

// The magnitude law m = M0 + 5 log delta + 2.5 N log r, distances from the
// Earth and the Sun in AU, with 0.434 for log10 e as the run has always
// taken it; and its two terms apart, 5 log delta and the factor of N,
// 2.5 log r, for a fit of M0 and N to observed magnitudes.
double LawMagnitude(double m0, double n, double earth_distance, double sun_distance);
double EarthDistanceTerm(double earth_distance);
double SunDistanceTerm(double sun_distance);

// The most by which the law magnitude of the comet of `orbit` can differ
// from that of its position `at` in a position computed `days` before or
// after, when the Sun seen from the Earth has moved `sun_shift` AU between
// the two: from the comet's greatest speed, that at perihelion of the conic
// through its state at `at`, and the distances of `at`, with room for the
// solvers' last digits; infinite when the comet may come too near for a
// bound, or the orbit is none. Where the magnitude is far from a limit,
// this tells without the second position on which side of the limit it
// lies.
// A comet whose place is known only to `displacement` AU (the conic's
// position `at` of a comet moving under the planets, DisplacementFromConic)
// gets that room in both distances.
double LawMagnitudeChange(const OrbitSetup& orbit, const CometPosition& at, double days, double sun_shift,
                          double displacement = 0);

// Whether the comet of `orbit` moves under the planets at `mjd` (TT) when
// its motion is integrated: its record names an epoch, and the installed
// planets' table covers that epoch and `mjd`.
bool MovesUnderThePlanets(const OrbitSetup& orbit, double mjd);

// The most by which the comet of `orbit`, moved under the planets from the
// epoch of its elements, can stand from its conic between the instant `tt`
// (TT, Julian centuries) of the conic's position `conic` and `days_on` days
// later (PlanetsDisplacementBound), whether the orbit holds that motion or
// not; infinite where no bound follows, nothing where the comet would move
// on its conic then (no epoch, or one beyond the planets' table).
std::optional<double> DisplacementFromConic(const OrbitSetup& orbit, const OutputFrame& frame,
                                            const CometPosition& conic, double tt, double days_on);

struct ApparentMotion {
  double apparent_motion;  // arcseconds per hour
  double position_angle;   // degrees, 0 <= angle < 360, north through east
};

// Motion from (ra, dec) `step` days before to (ra, dec) now, right
// ascensions in hours: a step across 0 h takes the short way. Purely
// east-west or north-south motion gets its true direction; no motion at
// all has the angle 0.
ApparentMotion MotionBetween(double previous_ra, double previous_dec, double ra, double dec, double step);

// Truncated whole parts of a right ascension (hours) or declination
// (degrees), with the sign rule of EphemerisRow.
struct SexagesimalParts {
  std::int8_t whole;
  std::int8_t minutes;
  std::int8_t seconds;
};
SexagesimalParts SplitPosition(double value);
