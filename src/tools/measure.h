// SPDX-License-Identifier: GPL-3.0-or-later
// The scale of a photograph from two stars of known position and their
// distance on the image.
#pragma once

#include <string>

// A star's equatorial position as typed: the parts are all magnitudes
// (>= 0), and the sign of the declination is held apart, so that a
// declination between -1 and 0 degrees, typed as "-0" degrees, keeps it.
struct StarCoordinates {
  double ra_hours;
  double ra_minutes;
  double ra_seconds;
  bool south;  // the declination is negative
  double dec_degrees;
  double dec_minutes;
  double dec_seconds;
};

struct ImageMeasurement {
  double distance;  // angular distance of the two stars, degrees
  double scale;     // degrees per millimetre
};

// The angular distance of the two stars by the cosine formula, its cosine
// kept inside -1..1 so that equal positions give 0 and opposite ones 180
// whatever the rounding; and the scale for their distance `millimetres`
// (> 0) on the image.
ImageMeasurement MeasureImage(const StarCoordinates& star1, const StarCoordinates& star2, double millimetres);

// One result row: the whole degrees of `value` (>= 0) in 2 columns, four
// blanks, the whole minutes in 2 columns, eight blanks, the seconds with two
// decimals.
std::string DegreesMinutesSecondsRow(double value);
