// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/measure.h"

#include <gtest/gtest.h>

namespace {

// Table-driven checks of the angular distance and image scale from MeasureImage, and of the text
// DegreesMinutesSecondsRow makes from an angle. Star builds the inputs, taking the southern flag
// last so that most cases can omit it, although the struct holds it before the degrees.
StarCoordinates Star(double hours, double minutes, double seconds, double degrees, double arcminutes = 0,
                     double arcseconds = 0, bool south = false) {
  return {hours, minutes, seconds, south, degrees, arcminutes, arcseconds};
}

TEST(MeasureImage, DistanceOfTwoStars) {
  struct Case {
    const char* what;
    StarCoordinates a, b;
    double distance;
  };
  // Right ascension is in hours, 15 degrees each, so 4 seconds of time on the equator make 1/60
  // degree. South is a separate flag because a declination of -0° 30' has no sign on its zero
  // degrees.
  const Case cases[] = {
      {"equal stars, however the cosine rounds", Star(5, 35, 17.3, 22, 0, 52.2), Star(5, 35, 17.3, 22, 0, 52.2), 0},
      {"opposite on the equator", Star(0, 0, 0, 0), Star(12, 0, 0, 0), 180},
      {"a quarter apart on the equator", Star(0, 0, 0, 0), Star(6, 0, 0, 0), 90},
      {"minutes take the sign of the degrees", Star(3, 0, 0, 5, 30, 0, true), Star(3, 0, 0, 0), 5.5},
      {"a southern declination above -1 degree", Star(3, 0, 0, 0, 30, 0, true), Star(3, 0, 0, 0, 30), 1},
      {"seconds of both coordinates", Star(0, 0, 0, 0), Star(0, 0, 4, 0, 0, 0), 1.0 / 60},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(MeasureImage(c.a, c.b, 1).distance, c.distance, 1e-9) << c.what;
  }
  // These two must be exact, with no tolerance, and rely on the first two cases keeping their
  // places.
  EXPECT_EQ(MeasureImage(cases[0].a, cases[0].b, 1).distance, 0);
  EXPECT_EQ(MeasureImage(cases[1].a, cases[1].b, 1).distance, 180);
}

TEST(MeasureImage, ScaleIsDegreesPerMillimetre) {
  const ImageMeasurement m = MeasureImage(Star(0, 0, 0, 0), Star(0, 0, 0, 2), 8);
  EXPECT_NEAR(m.distance, 2, 1e-9);
  EXPECT_NEAR(m.scale, 0.25, 1e-9);
}

TEST(DegreesMinutesSecondsRow, SplitsAValueAsTheResultRowsShowIt) {
  struct Case {
    double value;
    const char* row;
  };
  // Degrees pad to two places, so 180 shifts the rest one column right.
  for (const Case& c : {Case{180, "180     0        0.00"}, Case{0.5, " 0    30        0.00"},
                        Case{1 + 2.0 / 60 + 3.5 / 3600, " 1     2        3.50"},
                        Case{12.0 / 3600 + 0.25 / 3600, " 0     0        12.25"},
                        Case{44.5 - 1e-12, "44    30        0.00"}}) {  // not 29' 60.00"
    EXPECT_EQ(DegreesMinutesSecondsRow(c.value), c.row) << c.value;
  }
}

}  // namespace
