// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/measure.h"

#include <algorithm>
#include <cmath>

#include "astro/constants.h"
#include "astro/frames.h"
#include "platform/pascal_text.h"

namespace {

double RightAscensionDegrees(const StarCoordinates& star) {
  return 15 * (star.ra_hours + star.ra_minutes / 60 + star.ra_seconds / 3600);
}

double DeclinationRadians(const StarCoordinates& star) {
  const double magnitude = star.dec_degrees + star.dec_minutes / 60 + star.dec_seconds / 3600;
  return Radians(star.south ? -magnitude : magnitude);
}

}  // namespace

ImageMeasurement MeasureImage(const StarCoordinates& star1, const StarCoordinates& star2, double millimetres) {
  const double d1 = DeclinationRadians(star1);
  const double d2 = DeclinationRadians(star2);
  const double dra = Radians(RightAscensionDegrees(star1) - RightAscensionDegrees(star2));
  const double k = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(dra);
  const double distance = ArcCosDeg(std::clamp(k, -1.0, 1.0));
  return {distance, distance / millimetres};
}

std::string DegreesMinutesSecondsRow(double value) {
  // Split at the precision shown, so that a value a hair below a whole
  // minute shows that minute rather than 60.00 seconds of the one before.
  constexpr double kHundredthsPerDegree = 360000;
  const double hundredths = std::round(value * kHundredthsPerDegree);
  const double degrees = std::trunc(hundredths / kHundredthsPerDegree);
  const double rest = hundredths - degrees * kHundredthsPerDegree;
  const double minutes = std::trunc(rest / 6000);
  const double seconds = (rest - minutes * 6000) / 100;
  return FormatReal(degrees, 2, 0) + "    " + FormatReal(minutes, 2, 0) + "        " + FormatReal(seconds, 2, 2);
}
