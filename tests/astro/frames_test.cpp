// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct Atan2Case {
  double y, x, angle;
};

// (1, 1) takes the branch for |x| <= |y|.
constexpr Atan2Case kAtan2[] = {
    {0, 0, 0}, {1, 0, 90}, {0, -1, 180}, {-1, -1, -135}, {1, 1, 45}, {-1, 0, -90}, {1, -2, 153.4349488},
};

TEST(Frames, Atan2DegCoversEveryQuadrant) {
  for (const Atan2Case& c : kAtan2) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " x " << c.x);
    EXPECT_NEAR(Atan2Deg(c.y, c.x), c.angle, 1e-6);
  }
}

struct PolarCase {
  Vector3 v;
  double r, lat, lon;
};

constexpr PolarCase kPolar[] = {
    {{0, 0, 0}, 0, 0, 0},
    {{0, -1, 0}, 1, 0, 270},
    {{0, 0, -2}, 2, -90, 0},
    {{1, 1, 1.4142135623730951}, 2, 45, 45},
    {{-3, -4, 0}, 5, 0, 233.1301024},
};

TEST(Frames, ArcCosDegCoversBothEndsAndTheMiddle) {
  const struct {
    double x, angle;
  } cases[] = {
      {1, 0}, {-1, 180}, {0, 90}, {0.5, 60}, {-0.5, 120}, {1e-9, 90}, {std::cos(1e-3 * std::numbers::pi / 180), 1e-3}};
  for (const auto& c : cases) EXPECT_NEAR(ArcCosDeg(c.x), c.angle, 1e-6) << c.x;
}

TEST(Frames, CartesianToPolarAndBack) {
  for (const PolarCase& c : kPolar) {
    SCOPED_TRACE(testing::Message() << c.v.x << " " << c.v.y << " " << c.v.z);
    const PolarCoordinates p = CartesianToPolar(c.v);
    EXPECT_NEAR(p.r, c.r, 1e-12);
    EXPECT_NEAR(p.lat, c.lat, 1e-6);
    EXPECT_NEAR(p.lon, c.lon, 1e-6);
    // The stored degree factor is 2e-8 relative off pi/180 while the right
    // angles of Atan2Deg are exact, so the way back is good to 1e-7 of r.
    const Vector3 back = PolarToCartesian(p.r, p.lat, p.lon);
    EXPECT_NEAR(back.x, c.v.x, 1e-7 * c.r);
    EXPECT_NEAR(back.y, c.v.y, 1e-7 * c.r);
    EXPECT_NEAR(back.z, c.v.z, 1e-7 * c.r);
  }
}

TEST(Frames, EclipticToEquatorialUsesTheObliquityOfTheEquinox) {
  const Vector3 pole_ward = EclipticToEquatorial(0, {0, 1, 0});
  EXPECT_EQ(pole_ward.x, 0);
  EXPECT_NEAR(pole_ward.y, 0.9174821, 5e-8);
  EXPECT_NEAR(pole_ward.z, 0.3977771, 5e-8);
  // The equinox direction stays where it is.
  const Vector3 equinox = EclipticToEquatorial(0, {1, 0, 0});
  EXPECT_EQ(equinox.x, 1);
  EXPECT_EQ(equinox.y, 0);
  EXPECT_EQ(equinox.z, 0);
  const Vector3 v1950 = EclipticToEquatorial(-0.5, {0, 1, 0});
  EXPECT_NEAR(Atan2Deg(v1950.z, v1950.y), 23.4457931, 5e-8);
}

// A precession matrix is a rotation: its rows are orthonormal.
void ExpectRotation(const Matrix3& a) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const double dot = a[i][0] * a[j][0] + a[i][1] * a[j][1] + a[i][2] * a[j][2];
      EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12) << "rows " << i << ", " << j;
    }
  }
  const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                     a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  EXPECT_NEAR(det, 1.0, 1e-12);
}

TEST(Frames, PrecessionBetweenOneEquinoxAndItselfIsTheUnitMatrix) {
  for (const double t : {-0.5, 0.0, 0.37}) {
    const Matrix3 a = PrecessionMatrix(t, t);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], i == j ? 1.0 : 0.0, 1e-12) << t << " " << i << j;
    }
  }
}

TEST(Frames, PrecessionCarriesThe1950EquinoxTo2000) {
  const Matrix3 a = PrecessionMatrix(-0.5, 0);
  ExpectRotation(a);
  const PolarCoordinates p = CartesianToPolar(ApplyMatrix(a, {1, 0, 0}));
  EXPECT_NEAR(p.lon, 0.698408, 5e-7);
  EXPECT_NEAR(p.lat, 0.000649, 5e-7);
  // And back again, to the accuracy of the expansions.
  const PolarCoordinates back = CartesianToPolar(ApplyMatrix(PrecessionMatrix(0, -0.5), ApplyMatrix(a, {1, 0, 0})));
  EXPECT_NEAR(std::remainder(back.lon, 360), 0, 1e-6);
  EXPECT_NEAR(back.lat, 0, 1e-6);
}

TEST(Frames, PrecessionOfDateIsARotation) {
  ExpectRotation(PrecessionMatrix(-2.3, 0));
  ExpectRotation(PrecessionMatrix(0.25, -0.5));
}

}  // namespace
