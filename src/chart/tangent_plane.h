// SPDX-License-Identifier: GPL-3.0-or-later
// The gnomonic projection: the sky seen on the plane that touches the
// celestial sphere at one point, as a camera or the eye at a telescope sees
// it, so that every great circle is a straight line. The finder charts are
// drawn on it, and the star catalogue keeps its stars on the planes of its
// zones in the same way.
//
// Directions are unit vectors of the J2000 equatorial frame (x towards
// RA 0 h, z towards the north pole); angles are in degrees.
#pragma once

#include <optional>

#include "astro/frames.h"

// A point of the tangent plane, in units of the sphere's radius: xi grows
// to the east, eta to the north, and a point at angle a from the centre
// stands tan(a) from it.
struct TangentPoint {
  double xi;
  double eta;
};

// The plane at `centre`, with its axes: east along the parallel, north
// along the hour circle. At a pole, where east has no direction, xi grows
// towards RA 6 h.
struct TangentFrame {
  Vector3 centre;
  Vector3 east;
  Vector3 north;
};
TangentFrame TangentFrameAt(const Vector3& centre);

// The point of the plane that `direction` projects to; nothing for a
// direction 90 degrees or more from the centre, which the plane does not
// reach.
std::optional<TangentPoint> ToTangentPlane(const TangentFrame& frame, const Vector3& direction);
// The direction that projects to `point`.
Vector3 FromTangentPlane(const TangentFrame& frame, TangentPoint point);

// The unit vector of right ascension `ra` and declination `dec` (degrees).
Vector3 SkyDirection(double ra, double dec);

struct RaDec {
  double ra;  // degrees, 0 <= ra < 360
  double dec;
};
RaDec RaDecOf(const Vector3& direction);
