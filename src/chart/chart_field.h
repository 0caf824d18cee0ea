// SPDX-License-Identifier: GPL-3.0-or-later
// The sky a finder chart shows and where it stands on the picture: the
// comet's positions, the field chosen around them, and the frame that
// turns a direction of the sky into a point of the picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "chart/tangent_plane.h"

// One position of the comet.
struct TrackPoint {
  double mjd;  // the instant, UT
  double ra;   // degrees, 2000.0
  double dec;
  double magnitude;
  std::string when;  // the instant as the picture says it, "2024-10-12 18:11 UT"
  // The direction of the Sun from the Earth then (2000.0), from which the
  // tail points away; none (0, 0, 0) where it is not known.
  Vector3 sun = {0, 0, 0};
};

// The sky a chart shows: a square on the tangent plane at its centre,
// `width` degrees from the left edge to the right through the centre.
struct ChartField {
  TangentFrame plane;
  double width;
};

// The widths a chart can have: below the least its stars would be a
// handful, beyond the most the gnomonic projection stretches the corners
// by more than half.
inline constexpr double kLeastFieldWidth = 0.5;
inline constexpr double kMostFieldWidth = 60;
// The least width the chart takes by itself, so that a slow comet still
// comes with stars enough to find it by.
inline constexpr double kLeastDefaultWidth = 5;

// How far the track reaches on the plane at its centre: the centre of the
// smallest square around it (north up), and that square's width in degrees.
struct TrackExtent {
  Vector3 centre;
  double width;
};
TrackExtent ExtentOfTrack(const std::vector<TrackPoint>& track);

// The field of a chart of `track`: centred on it, `width` degrees across,
// or without it the track's extent with a margin for its labels, at least
// kLeastDefaultWidth, rounded up to a whole degree. Nothing when the track
// needs more than kMostFieldWidth.
std::optional<ChartField> FieldOfTrack(const std::vector<TrackPoint>& track, std::optional<double> width);

// The sky around the field, corners included: what the catalogues are read for.
SkyCap CapOfField(const ChartField& field);

// Where the field's square stands on the picture, in pixels; the picture
// is laid out around it.
inline constexpr double kChartFrameLeft = 64;
inline constexpr double kChartFrameTop = 80;
inline constexpr double kChartFrameSize = 720;

// The picture's frame: the field's square in pixels, and the point of the
// picture where a direction of the sky stands.
struct ChartFrame {
  double left, top, size;
  double scale;  // pixels per unit of the tangent plane
  struct Point {
    double x, y;
  };
  // Nothing for a direction the plane does not reach.
  std::optional<Point> At(const ChartField& field, const Vector3& direction) const;
  bool Inside(Point p) const { return p.x >= left && p.x <= left + size && p.y >= top && p.y <= top + size; }
};
ChartFrame FrameOfChart(const ChartField& field);
