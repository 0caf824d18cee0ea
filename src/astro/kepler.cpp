// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/kepler.h"

#include <cmath>
#include <limits>

#include "astro/constants.h"
#include "astro/numeric.h"

namespace {

// Largest number of Newton corrections of ECCANOM and HYPANOM.
constexpr std::int16_t kMaxCorrections = 15;

}  // namespace

Matrix3 GaussianVectors(double node, double inclination, double perihelion_argument) {
  const double cw = CosDeg(perihelion_argument);
  const double sw = SinDeg(perihelion_argument);
  const double ci = CosDeg(inclination);
  const double si = SinDeg(inclination);
  const double cn = CosDeg(node);
  const double sn = SinDeg(node);
  return {{{cw * cn - sw * ci * sn, -sw * cn - cw * ci * sn, si * sn},
           {cw * sn + sw * ci * cn, -sw * sn + cw * ci * cn, -si * cn},
           {sw * si, cw * si, ci}}};
}

Vector3 OrbitToEcliptic(double xo, double yo, const Matrix3& pqr) {
  return {pqr[0][0] * xo + pqr[0][1] * yo, pqr[1][0] * xo + pqr[1][1] * yo, pqr[2][0] * xo + pqr[2][1] * yo};
}

StateVector KeplerPosition(double t0, double t, double q, double e, const Matrix3& pqr, TextSink line_out) {
  const double delta = std::abs(1 - e);
  // 1 / |a|; 0 for a parabola. A damaged q of 0 or less describes no orbit:
  // its positions come out as NaN instead of a division by zero.
  const double invax = q > 0 ? delta / q : std::numeric_limits<double>::quiet_NaN();
  const double tau = kGaussKPerCentury * (t - t0);
  const double m = kDegreesPerRadian * tau * std::sqrt(invax * invax * invax);
  // The test on m is signed: before perihelion a near-parabolic orbit goes to
  // PARAB, which is the only solver that handles e = 1. An ellipse or a
  // hyperbola at a mean anomaly of -90 deg or earlier goes to its Newton
  // solver instead, which is exact there: PARAB, knowing no period, runs out
  // of passes towards an ellipse's aphelion and is lost on any earlier
  // revolution, and on a hyperbola its passes drift apart a few hundred
  // degrees out, until the Stumpff series can no longer be summed.
  OrbitPlaneState plane{};
  if (m < 5.0 && delta < 0.1 && m > -90.0) {
    plane = PARAB(t0, t, q, e, line_out);
  } else if (e < 1) {
    plane = EllipticOrbit(m, 1 / invax, e, line_out);
  } else {
    plane = HyperbolicOrbit(t0, t, 1 / invax, e, line_out);
  }
  return {OrbitToEcliptic(plane.x, plane.y, pqr), OrbitToEcliptic(plane.vx, plane.vy, pqr)};
}

AnomalySolution ECCANOM(double m, double e, TextSink line_out) {
  double mean = kTwoPi * astro::Frac(m / 360);
  if (mean < 0) mean += kTwoPi;
  double ecc = e < 0.8 ? mean : kPi;
  double f = ecc - e * std::sin(ecc) - mean;
  std::int16_t corrections = 0;
  while (std::abs(f) > 1e-11 && corrections < kMaxCorrections) {
    ecc -= f / (1 - e * std::cos(ecc));
    f = ecc - e * std::sin(ecc) - mean;
    ++corrections;
  }
  if (corrections == kMaxCorrections) line_out(" Konvergenzprobleme in ECCANOM");
  return {ecc / kDegreeFactor, corrections};
}

OrbitPlaneState EllipticOrbit(double m, double a, double e, TextSink line_out) {
  const double k = kGaussK / std::sqrt(a);
  const AnomalySolution ecc = ECCANOM(m, e, line_out);
  const double c = CosDeg(ecc.anomaly);
  const double s = SinDeg(ecc.anomaly);
  const double fac = std::sqrt((1 - e) * (1 + e));
  const double rho = 1 - e * c;
  return {a * (c - e), a * fac * s, -k * s / rho, k * fac * c / rho, ecc.corrections};
}

namespace {

struct Hyperbolic {
  double sinh;
  double cosh;
};
// Both from one exponential.
Hyperbolic SinhCosh(double h) {
  const double ex = std::exp(h);
  return {(ex - 1 / ex) / 2, (ex + 1 / ex) / 2};
}

}  // namespace

AnomalySolution HYPANOM(double mh, double e, TextSink line_out) {
  double h = std::log(2 * std::abs(mh) / e + 1.8);
  if (mh < 0) h = -h;
  Hyperbolic sc = SinhCosh(h);
  double f = e * sc.sinh - h - mh;
  std::int16_t corrections = 0;
  while (std::abs(f) > 1e-10 * (1 + std::abs(h + mh)) && corrections < kMaxCorrections) {
    h -= f / (e * sc.cosh - 1);
    sc = SinhCosh(h);
    f = e * sc.sinh - h - mh;
    ++corrections;
  }
  if (corrections == kMaxCorrections) line_out(" Konvergenzprobleme in HYPANOM");
  return {h, corrections};
}

OrbitPlaneState HyperbolicOrbit(double t0, double t, double a, double e, TextSink line_out) {
  a = std::abs(a);
  const double k = kGaussK / std::sqrt(a);
  const double mh = k * 36525 * (t - t0) / a;
  const AnomalySolution hyp = HYPANOM(mh, e, line_out);
  const Hyperbolic sc = SinhCosh(hyp.anomaly);
  const double fac = std::sqrt((e + 1) * (e - 1));
  const double rho = e * sc.cosh - 1;
  return {a * (e - sc.cosh), a * fac * sc.sinh, -k * sc.sinh / rho, k * fac * sc.cosh / rho, hyp.corrections};
}

namespace {

// The root u = w - 1 / w, w = CubeRoot(sqrt(a^2 + 1) + a), of Barker's
// equation u + u^3 / 3 = 2 a. Before perihelion (a < 0) it is taken as
// -u(-a), the same root, since the sum under the cube root would cancel
// away there, to nothing at all for |a| above 1e8.
double BarkerRoot(double a) {
  const double w = CubeRoot(std::sqrt(a * a + 1) + std::abs(a));
  const double u = w - 1 / w;
  return a < 0 ? -u : u;
}

// Orbit-plane state from the universal variable u (u2 its square), the
// Stumpff values c and fac = 3 e c3.
OrbitPlaneState UniversalState(double q, double e, double u, double u2, const StumpffValues& c, double fac,
                               std::int16_t passes) {
  const double k = kGaussK / std::sqrt(q * (1 + e));
  const double r = q * (1 + u2 * c.c2 * e / fac);
  const double x = q * (1 - u2 * c.c2 / fac);
  const double y = q * std::sqrt((1 + e) / fac) * u * c.c1;
  return {x, y, -k * y / r, k * (x / r + e), passes};
}

}  // namespace

OrbitPlaneState PARAB(double t0, double t, double q, double e, TextSink line_out) {
  constexpr std::int16_t kMaxPasses = 16;
  double e2 = 0;
  double e20 = 0;
  double fac = 0.5 * e;
  std::int16_t passes = 0;
  const double tau = kGaussKPerCentury * (t - t0);
  const auto barker = [&] { return BarkerRoot(1.5 * std::sqrt(fac / (q * q * q)) * tau); };
  double u = 0;
  double u2 = 0;
  StumpffValues c{};
  do {
    ++passes;
    e20 = e2;
    // Barker's equation for the parabola, with fac carrying the correction
    // of the last pass towards the true eccentricity.
    u = barker();
    u2 = u * u;
    e2 = u2 * (1 - e) / fac;
    c = StumpffFunctions(e2);
    fac = 3 * e * c.c3;
  } while (c.summed && !(std::abs(e2 - e20) < 1e-9 || passes >= kMaxPasses));
  if (!(c.summed && std::abs(e2 - e20) < 1e-9)) line_out("Konvergenzprobleme in PARAB");
  if (c.summed) return UniversalState(q, e, u, u2, c, fac, passes);
  // Passes that drifted beyond the series: the parabola through the same
  // perihelion stands in, finite at any time.
  fac = 0.5 * e;
  u = barker();
  return UniversalState(q, e, u, u * u, StumpffFunctions(0), fac, passes);
}

StumpffValues StumpffFunctions(double e2) {
  // Enough for |e2| up to about 600, far beyond any pass of PARAB that
  // converges (|e2| below 10).
  constexpr int kMaxTerms = 50;
  StumpffValues c{0, 0, 0, false};
  double add = 1;
  double n = 1;
  for (int term = 0; term < kMaxTerms && !c.summed; ++term) {
    c.c1 += add;
    add /= 2 * n;
    c.c2 += add;
    add /= 2 * n + 1;
    c.c3 += add;
    add *= -e2;
    n += 1;
    c.summed = std::abs(add) < 1e-12;
  }
  return c;
}

double CubeRoot(double x) { return x == 0 ? 0 : std::exp(std::log(x) / 3); }
