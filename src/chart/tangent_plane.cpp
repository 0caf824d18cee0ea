// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/tangent_plane.h"

#include <cmath>

#include "astro/constants.h"

namespace {

// Nearer than this to 90 degrees from the centre a point would stand
// further out than any chart reaches.
constexpr double kLeastCosine = 1e-9;

}  // namespace

TangentFrame TangentFrameAt(const Vector3& centre) {
  const Vector3 c = Normalised(centre);
  Vector3 east = Normalised(Cross({0, 0, 1}, c));
  if (Length(east) == 0) east = {0, 1, 0};
  return {c, east, Cross(c, east)};
}

std::optional<TangentPoint> ToTangentPlane(const TangentFrame& frame, const Vector3& direction) {
  const double along = Dot(direction, frame.centre);
  if (along < kLeastCosine * Length(direction)) return std::nullopt;
  return TangentPoint{Dot(direction, frame.east) / along, Dot(direction, frame.north) / along};
}

Vector3 FromTangentPlane(const TangentFrame& frame, TangentPoint point) {
  const Vector3& c = frame.centre;
  const Vector3& e = frame.east;
  const Vector3& n = frame.north;
  return Normalised({c.x + point.xi * e.x + point.eta * n.x, c.y + point.xi * e.y + point.eta * n.y,
                     c.z + point.xi * e.z + point.eta * n.z});
}

// Through pi/180 itself rather than the degree factor of the orbit routines
// (PolarToCartesian, CartesianToPolar), whose round trip moves a catalogue
// position by up to 0.02".
Vector3 SkyDirection(double ra, double dec) {
  const double ra_radians = Radians(ra), dec_radians = Radians(dec);
  return {std::cos(dec_radians) * std::cos(ra_radians), std::cos(dec_radians) * std::sin(ra_radians),
          std::sin(dec_radians)};
}

RaDec RaDecOf(const Vector3& direction) {
  double ra = std::atan2(direction.y, direction.x) * kDegreesPerRadian;
  if (ra < 0) ra += 360;
  if (ra >= 360) ra -= 360;
  return {ra, std::atan2(direction.z, std::hypot(direction.x, direction.y)) * kDegreesPerRadian};
}
