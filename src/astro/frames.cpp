// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/frames.h"

#include <cmath>

double SinDeg(double x) { return std::sin(x * kDegreeFactor); }
double CosDeg(double x) { return std::cos(x * kDegreeFactor); }

double Atan2Deg(double y, double x) {
  if (x == 0 && y == 0) return 0;
  const double ax = std::abs(x);
  const double ay = std::abs(y);
  double phi = ax > ay ? std::atan(ay / ax) / kDegreeFactor : 90 - std::atan(ax / ay) / kDegreeFactor;
  if (x < 0) phi = 180 - phi;
  if (y < 0) phi = -phi;
  return phi;
}

double ArcSinDeg(double x) {
  if (std::abs(x) >= 1) return std::copysign(90.0, x);
  if (std::abs(x) > 0.0000001) return std::atan(x / std::sqrt((1 + x) * (1 - x))) * kDegreesPerRadian;
  return x * kDegreesPerRadian;
}

double ArcCosDeg(double x) { return 90 - ArcSinDeg(x); }

PolarCoordinates CartesianToPolar(const Vector3& v) {
  const double rho2 = v.x * v.x + v.y * v.y;
  PolarCoordinates polar{};
  polar.r = std::sqrt(rho2 + v.z * v.z);
  polar.lon = Atan2Deg(v.y, v.x);
  if (polar.lon < 0) polar.lon += 360;
  polar.lat = Atan2Deg(v.z, std::sqrt(rho2));
  return polar;
}

Vector3 PolarToCartesian(double r, double lat, double lon) {
  const double rho = r * CosDeg(lat);
  return {rho * CosDeg(lon), rho * SinDeg(lon), r * SinDeg(lat)};
}

Vector3 EclipticToEquatorial(double t, const Vector3& v) { return EclipticToEquatorial(EquatorRotationOf(t), v); }

EquatorRotation EquatorRotationOf(double t) {
  const double eps = 23.43929111 - (46.815 + (0.00059 - 0.001813 * t) * t) * t / 3600;
  return {CosDeg(eps), SinDeg(eps)};
}

Vector3 EclipticToEquatorial(const EquatorRotation& obliquity, const Vector3& v) {
  const double c = obliquity.c;
  const double s = obliquity.s;
  return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}

Vector3 EquatorialToEcliptic(const EquatorRotation& obliquity, const Vector3& v) {
  const double c = obliquity.c;
  const double s = obliquity.s;
  return {v.x, c * v.y + s * v.z, -s * v.y + c * v.z};
}

Matrix3 PrecessionMatrix(double t1, double t2) {
  const double dt = t2 - t1;
  // Pi: longitude of the node of the ecliptic of t2 on that of t1; pi: the
  // angle between the two ecliptics; p: the general precession in longitude.
  const double node =
      174.876383889 + ((3289.4789 + 0.60622 * t1) * t1 + (-869.8089 - 0.50491 * t1 + 0.03536 * dt) * dt) / 3600;
  const double tilt =
      ((47.0029 - (0.06603 - 0.000598 * t1) * t1) + ((-0.03302 + 0.000598 * t1) + 0.000060 * dt) * dt) * dt / 3600;
  const double p =
      ((5029.0966 + (2.22226 - 0.000042 * t1) * t1) + ((1.11113 - 0.000042 * t1) - 0.000006 * dt) * dt) * dt / 3600;
  const double c1 = CosDeg(node + p);
  const double c2 = CosDeg(tilt);
  const double c3 = CosDeg(node);
  const double s1 = SinDeg(node + p);
  const double s2 = SinDeg(tilt);
  const double s3 = SinDeg(node);
  return {{{c1 * c3 + s1 * c2 * s3, c1 * s3 - s1 * c2 * c3, -s1 * s2},
           {s1 * c3 - c1 * c2 * s3, s1 * s3 + c1 * c2 * c3, c1 * s2},
           {s2 * s3, -s2 * c3, c2}}};
}

Vector3 ApplyMatrix(const Matrix3& a, const Vector3& v) {
  return {a[0][0] * v.x + a[0][1] * v.y + a[0][2] * v.z, a[1][0] * v.x + a[1][1] * v.y + a[1][2] * v.z,
          a[2][0] * v.x + a[2][1] * v.y + a[2][2] * v.z};
}

double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(const Vector3& v) { return std::sqrt(Dot(v, v)); }

Vector3 Normalised(const Vector3& v) {
  const double length = Length(v);
  if (length == 0) return v;
  return {v.x / length, v.y / length, v.z / length};
}

double AngleBetween(const Vector3& a, const Vector3& b) { return Atan2Deg(Length(Cross(a, b)), Dot(a, b)); }
