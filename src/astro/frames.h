// SPDX-License-Identifier: GPL-3.0-or-later
// Trigonometry in degrees and the frame changes that carry a position from
// a comet's orbit to right ascension and declination.
//
// Rectangular frames are right-handed: x towards the vernal equinox, z
// towards the pole of the ecliptic or of the equator. Equinoxes are given on
// the century scale of calendar.h (2000.0 is 0, 1950.0 is -0.5).
#pragma once

#include <array>

#include "astro/constants.h"

// Row-major 3 x 3 matrix, indexed a[row][column] from 0: element (i, j) of
// the usual 1-based notation is a[i - 1][j - 1].
using Matrix3 = std::array<std::array<double, 3>, 3>;

struct Vector3 {
  double x;
  double y;
  double z;
};

// Sine and cosine of x degrees, through kDegreeFactor.
double SinDeg(double x);
double CosDeg(double x);

// Angle of the point (x, y) in degrees, -180 < angle <= 180; 0 at the origin.
// Always takes the arctangent of a quotient of at most 1 in magnitude.
double Atan2Deg(double y, double x);

// Arcsine and arccosine in degrees of x, -1 <= x <= 1, as the altitudes,
// the appulse search and the image measurement take them: through the
// arctangent, with the two ends and the neighbourhood of 0 handled apart.
// An argument that rounding has carried just beyond +-1 counts as +-1.
double ArcSinDeg(double x);
double ArcCosDeg(double x);

struct PolarCoordinates {
  double r;    // >= 0
  double lat;  // degrees, -90..90
  double lon;  // degrees, 0 <= lon < 360
};
// Distance and two angles of a rectangular vector: (distance, declination,
// right ascension) of an equatorial vector, or (distance, latitude,
// longitude) of an ecliptic one. The origin gives all zeros.
PolarCoordinates CartesianToPolar(const Vector3& v);

// The rectangular vector of distance r and the angles lat and lon (deg),
// through SinDeg and CosDeg: the Sun's (r, b, l) as a geocentric vector.
Vector3 PolarToCartesian(double r, double lat, double lon);

// Rotation from the ecliptic to the equator of the equinox t, by the mean
// obliquity of the IAU 1976 system (Lieske et al. 1977), 23.43929111 deg at
// 2000.0.
Vector3 EclipticToEquatorial(double t, const Vector3& v);
// The cosine and sine of that obliquity, worked out once for the vectors of
// one equinox, and the same rotation from them.
struct EquatorRotation {
  double c;
  double s;
};
EquatorRotation EquatorRotationOf(double t);
Vector3 EclipticToEquatorial(const EquatorRotation& obliquity, const Vector3& v);
// Its inverse, from the equator back to the ecliptic.
Vector3 EquatorialToEcliptic(const EquatorRotation& obliquity, const Vector3& v);

// Rotation of ecliptic coordinates from the mean equinox t1 to the mean
// equinox t2, built from the precession angles Pi, pi and p of Lieske et al.
// (1977) as given by Montenbruck & Pfleger; accurate to well under an
// arcsecond over several centuries.
Matrix3 PrecessionMatrix(double t1, double t2);

Vector3 ApplyMatrix(const Matrix3& a, const Vector3& v);

// Vector arithmetic of the frames, the tangent planes of the finder charts
// and the elements exports.
double Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
double Length(const Vector3& v);
// `v` of length 1; the zero vector stays as it is.
Vector3 Normalised(const Vector3& v);
// The angle in degrees between two vectors, through the arctangent of their
// cross and dot products, which keeps its precision near 0 and 180 degrees.
double AngleBetween(const Vector3& a, const Vector3& b);
