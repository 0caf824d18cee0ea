#include "tools/measure.h"

#include <algorithm>
#include <cmath>

#include "astro/frames.h"
#include "platform/pascal_text.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519945762;

double RightAscensionDegrees(const StarCoordinates& star) {
  return 15 * (star.ra_hours + star.ra_minutes / 60 + star.ra_seconds / 3600);
}

double DeclinationRadians(const StarCoordinates& star) {
  const double magnitude = star.dec_degrees + star.dec_minutes / 60 + star.dec_seconds / 3600;
  return (star.south ? -magnitude : magnitude) * kRadiansPerDegree;
}

}  // namespace

ImageMeasurement MeasureImage(const StarCoordinates& star1, const StarCoordinates& star2, double millimetres) {
  const double d1 = DeclinationRadians(star1);
  const double d2 = DeclinationRadians(star2);
  const double dra = (RightAscensionDegrees(star1) - RightAscensionDegrees(star2)) * kRadiansPerDegree;
  const double k = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(dra);
  const double distance = ArcCosDeg(std::clamp(k, -1.0, 1.0));
  return {distance, distance / millimetres};
}

std::string DegreesMinutesSecondsRow(double value) {
  const double degrees = std::trunc(value);
  const double minutes = 60 * (value - degrees);
  const double whole_minutes = std::trunc(minutes);
  const double seconds = 60 * (minutes - whole_minutes);
  return FormatReal(degrees, 2, 0) + "    " + FormatReal(whole_minutes, 2, 0) + "        " + FormatReal(seconds, 2, 2);
}
