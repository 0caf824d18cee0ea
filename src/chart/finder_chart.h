// The finder chart: the comet's track over the stars and the deep-sky
// objects of its field, as observers star-hop to a faint comet. Gnomonic,
// north up and east to the left, black on white so that it prints; drawn as
// an SVG picture in which every star, object and position of the comet tells
// what it is when the pointer rests on it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "chart/deep_sky_catalogue.h"
#include "chart/star_catalogue.h"
#include "chart/tangent_plane.h"
#include "platform/svg_writer.h"

// One position of the comet.
struct TrackPoint {
  double mjd;  // the instant, UT
  double ra;   // degrees, 2000.0
  double dec;
  double magnitude;
  std::string when;  // the instant as the picture says it, "2024-10-12 18:11 UT"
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

// Everything a chart shows.
struct FinderChart {
  std::string comet;      // the title: "Tsuchinshan-ATLAS (C/2023 A3)"
  std::string positions;  // what the positions are: "at 18:11 UT"
  ChartField field;
  double limit;  // the faintest star magnitude drawn
  std::vector<TrackPoint> track;
  std::vector<CatalogueStar> stars;
  std::vector<DeepSkyEntry> objects;
};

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

// How many positions of the track the frame shows.
std::size_t PositionsInFrame(const FinderChart& chart);

// The picture of `chart`. Stars, objects and positions outside the frame
// are left out; the track's line is cut at the frame.
SvgWriter FinderChartPicture(const FinderChart& chart);

// A label's box on the picture, in pixels.
struct LabelBox {
  double left, top, right, bottom;
};
// The places of the labels: a label is drawn only where it covers no label
// drawn before it and no mark it was told of, inside the bounds, so that
// dates and names never overprint one another.
class LabelSpace {
 public:
  explicit LabelSpace(LabelBox bounds) : bounds_(bounds) {}
  // A mark that no label may cover.
  void Block(const LabelBox& box) { taken_.push_back(box); }
  // True, and the box taken, when it is free.
  bool Take(const LabelBox& box);

 private:
  LabelBox bounds_;
  std::vector<LabelBox> taken_;
};
