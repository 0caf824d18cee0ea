// SPDX-License-Identifier: GPL-3.0-or-later
// Heliocentric position and velocity of a comet from its orbital elements,
// for every eccentricity the elements file admits (0 < e < 1.2).
//
// Distances in AU, velocities in AU per day, times in Julian centuries from
// 2000.0, angles in degrees at every interface (radians only inside the
// solvers). Orbit-plane coordinates have x towards perihelion and y 90 deg
// ahead in the direction of motion.
//
// A solver that does not converge within its bound writes one line naming
// itself to `line_out` (the receiver ends the line) and returns what its last
// iterate gives; the computation is never stopped.
#pragma once

#include <cstdint>

#include "astro/frames.h"
#include "astro/text_sink.h"

// The Gaussian constant k and k per century, as the orbit code stores them.
inline constexpr double kGaussK = 0.01720209895;
inline constexpr double kGaussKPerCentury = 628.306664148;

// Orientation of an orbit from the node, inclination and argument of
// perihelion (deg): the columns are the unit vectors P (to perihelion),
// Q (90 deg ahead in the plane) and R (the orbit's pole), in the ecliptic
// frame of the elements' equinox.
Matrix3 GaussianVectors(double node, double inclination, double perihelion_argument);

// Orbit-plane coordinates (xo, yo) rotated into the frame of `pqr`.
Vector3 OrbitToEcliptic(double xo, double yo, const Matrix3& pqr);

struct StateVector {
  Vector3 position;  // AU
  Vector3 velocity;  // AU per day
};

// Position and velocity at time t of a comet with perihelion time t0,
// perihelion distance q and eccentricity e, in the frame and equinox of
// `pqr`. Near-parabolic orbits (|1 - e| < 0.1) take PARAB from a mean
// anomaly of -90 deg before perihelion (any time for e = 1) up to 5 deg
// after it; other ellipses take EllipticOrbit, other hyperbolas
// HyperbolicOrbit.
StateVector KeplerPosition(double t0, double t, double q, double e, const Matrix3& pqr, TextSink line_out);

struct AnomalySolution {
  double anomaly;
  std::int16_t corrections;  // Newton steps made, at most 15
};

// Eccentric anomaly E (deg, from the mean anomaly folded into [0, 360))
// solving Kepler's equation E - e sin E = M for 0 <= e < 1, by Newton's
// method to 1e-11 rad, starting from M, or from pi when e >= 0.8 so that
// high eccentricities converge. Fifteen corrections without reaching the
// tolerance write " Konvergenzprobleme in ECCANOM".
AnomalySolution ECCANOM(double m, double e, TextSink line_out);

// Result of one orbit-plane solver.
struct OrbitPlaneState {
  double x;
  double y;
  double vx;
  double vy;
  std::int16_t iterations;  // Newton corrections, or passes of PARAB
};

// Two-body motion on an ellipse of semi-major axis a (AU) at mean anomaly
// m (deg).
OrbitPlaneState EllipticOrbit(double m, double a, double e, TextSink line_out);

// Hyperbolic anomaly H (radians) solving e sinh H - H = mh (mh in radians),
// by Newton's method from H = ln(2|mh|/e + 1.8), to a relative 1e-10.
// Fifteen corrections write " Konvergenzprobleme in HYPANOM".
AnomalySolution HYPANOM(double mh, double e, TextSink line_out);

// Two-body motion on a hyperbola with semi-major axis |a| (AU; the sign is
// ignored), perihelion time t0, at time t (centuries).
OrbitPlaneState HyperbolicOrbit(double t0, double t, double a, double e, TextSink line_out);

// Two-body motion near e = 1 (ellipse, parabola or hyperbola) at time t, by
// Stumpff's universal-variable iteration from the parabolic solution
// (Montenbruck & Pfleger, Astronomy on the Personal Computer, ch. 4), to
// 1e-9 in the iterated variable within 16 passes; otherwise it writes
// "Konvergenzprobleme in PARAB" and gives the last pass, or, where the
// passes drifted beyond the Stumpff series, the parabola through the same
// perihelion.
OrbitPlaneState PARAB(double t0, double t, double q, double e, TextSink line_out);

// Stumpff's series c1, c2, c3 of e2 (the series of sin x / x, (1 - cos x) /
// x^2 and (x - sin x) / x^3 in x^2 = e2), summed until a term is below 1e-12,
// for at most 50 terms; `summed` says whether the last term got there.
struct StumpffValues {
  double c1;
  double c2;
  double c3;
  bool summed;
};
StumpffValues StumpffFunctions(double e2);

// Real cube root of x > 0; 0 for 0.
double CubeRoot(double x);
