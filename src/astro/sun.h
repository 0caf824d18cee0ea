// SPDX-License-Identifier: GPL-3.0-or-later
// Geocentric position of the Sun.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

struct SunCoordinates {
  double l;  // ecliptic longitude, degrees
  double b;  // ecliptic latitude, degrees
  double r;  // distance, AU
};

// Sun at time t (Julian centuries from 2000.0), referred to the mean ecliptic
// and equinox of date: the Keplerian terms of the Earth's orbit, periodic
// perturbations by Venus, Mars, Jupiter and Saturn, the displacement of the
// Earth from the Earth-Moon barycentre and four long-period terms (the
// series of Montenbruck & Pfleger, Astronomy on the Personal Computer, after
// Newcomb); about 1" in longitude over several centuries around 2000.
//
// l is 360 times a fraction that keeps the sign of its argument, so before
// 2000.0 it can come out negative (about -39.89 at t = -0.01893): an
// equivalent angle, meant for its sine and cosine.
SunCoordinates SunPosition(double t);

struct CosSin {
  double c;
  double s;
};
// Cosine and sine of a sum from those of its two parts (the addition
// theorem): c = c1 c2 - s1 s2, s = s1 c2 + c1 s2.
inline CosSin CombineCosSin(double c1, double s1, double c2, double s2) {
  return {c1 * c2 - s1 * s2, s1 * c2 + c1 * s2};
}

// Cosine and sine of x radians together, in line, at about a third of the
// cost of the C library's pair, and within 1.2e-16 of it (it differs in the
// last bit for about a third of the arguments): a quarter turn taken off in
// three parts (Cody and Waite), then the polynomials of fdlibm's kernels on
// |r| <= pi/4. For terms too small for their last bits to reach the sum
// they enter. Beyond |x| = 1e5, and for what is not a number, the library's.
// The kernels' coefficients are those of fdlibm's k_sin.c and k_cos.c:
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunSoft, a Sun Microsystems, Inc. business.
//   Permission to use, copy, modify, and distribute this software is freely
//   granted, provided that this notice is preserved.
inline CosSin CosSinOf(double x) {
  if (!(std::abs(x) < 1e5)) return {std::cos(x), std::sin(x)};
  constexpr double kTwoOverPi = 6.36619772367581382433e-01;
  // pi/2 in pieces of 33 bits, so that whole quarters times the first two
  // are exact.
  constexpr double kQuarterHead = 1.57079632673412561417e+00;
  constexpr double kQuarterMiddle = 6.07710050630396597660e-11;
  constexpr double kQuarterTail = 2.02226624871116645580e-21;
  const double quarters = x * kTwoOverPi;
  const auto n = static_cast<std::int64_t>(quarters + (quarters < 0 ? -0.5 : 0.5));
  const double q = static_cast<double>(n);
  const double r = ((x - q * kQuarterHead) - q * kQuarterMiddle) - q * kQuarterTail;
  const double z = r * r;
  const double sin_rest =
      8.33333333332248946124e-03 +
      z * (-1.98412698298579493134e-04 +
           z * (2.75573137070700676789e-06 + z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
  const double s = r + r * z * (-1.66666666666666324348e-01 + z * sin_rest);
  const double cos_rest = z * (4.16666666666666019037e-02 +
                               z * (-1.38888888888741095749e-03 +
                                    z * (2.48015872894767294178e-05 +
                                         z * (-2.75573143513906633035e-07 +
                                              z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
  // 1 - z / 2 with the rounding of that difference carried.
  const double half = 0.5 * z;
  const double w = 1 - half;
  const double c = w + (((1 - w) - half) + z * cos_rest);
  switch (n & 3) {
    case 0:
      return {c, s};
    case 1:
      return {-s, c};
    case 2:
      return {-c, -s};
    default:
      return {s, -c};
  }
}

// Cosines and sines of the multiples 0, 1, ..., size - 1 of an angle from
// its cosine and sine: 1 and 0, then each multiple from the one before and
// the angle by CombineCosSin. The periodic series take their terms from
// such tables instead of calling the sine for every term.
inline void MultiplesOf(double c, double s, std::span<CosSin> multiples) {
  if (multiples.empty()) return;
  multiples[0] = {1, 0};
  if (multiples.size() > 1) multiples[1] = {c, s};
  for (std::size_t k = 2; k < multiples.size(); ++k) {
    multiples[k] = CombineCosSin(multiples[k - 1].c, multiples[k - 1].s, c, s);
  }
}
