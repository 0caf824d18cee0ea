// Geocentric position of the Sun.
#pragma once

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
