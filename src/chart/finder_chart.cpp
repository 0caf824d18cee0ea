// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/finder_chart.h"

#include <algorithm>
#include <cmath>

#include "astro/calendar.h"
#include "astro/constants.h"
#include "chart/chart_grid.h"
#include "chart/chart_labels.h"
#include "chart/chart_text.h"
#include "platform/pascal_text.h"

namespace {

// --- The layout of the picture, in pixels -------------------------------------------

constexpr double kPictureWidth = 840;
constexpr double kPictureHeight = kChartFrameTop + kChartFrameSize + 96;

// The star discs: the faintest drawn has the least radius, each magnitude
// brighter adds the step, up to the largest.
constexpr double kLeastStarRadius = 0.9;
constexpr double kStarRadiusStep = 0.6;
constexpr double kLargestStarRadius = 8;

constexpr double kCometMarkRadius = 3.5;
// Below this radius an object's outline is a plain ring of it.
constexpr double kLeastOutline = 3;

// --- Drawing ---------------------------------------------------------------------------

using Point = ChartFrame::Point;

SvgMarkup Circle(std::string_view kind, Point p, double r, const SvgAttributes& style, std::string_view title) {
  SvgAttributes attributes = {
      {"class", std::string(kind)}, {"cx", SvgNumber(p.x)}, {"cy", SvgNumber(p.y)}, {"r", SvgNumber(r)}};
  attributes.insert(attributes.end(), style.begin(), style.end());
  if (title.empty()) return SvgElement("circle", attributes);
  return SvgElement("circle", attributes, SvgTitle(title));
}

SvgMarkup Text(Point at, std::string_view anchor, std::string_view text, const SvgAttributes& style = {}) {
  SvgAttributes attributes = {{"x", SvgNumber(at.x)}, {"y", SvgNumber(at.y)}, {"text-anchor", std::string(anchor)}};
  attributes.insert(attributes.end(), style.begin(), style.end());
  return SvgElement("text", attributes, SvgText(text));
}

std::string PointsText(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) {
    if (!text.empty()) text += ' ';
    text += SvgNumber(p.x);
    text += ',';
    text += SvgNumber(p.y);
  }
  return text;
}

// --- The parts of the picture --------------------------------------------------------------

double StarRadius(double magnitude, double limit) {
  return std::min(kLargestStarRadius, kLeastStarRadius + kStarRadiusStep * std::max(0.0, limit - magnitude));
}

// The unit vector of the picture that points along the sky's `towards`
// from `from`.
Point PictureDirection(const ChartField& field, const ChartFrame& frame, const Vector3& from, const Vector3& towards) {
  const std::optional<Point> a = frame.At(field, from), b = frame.At(field, towards);
  if (!a || !b) return {0, -1};
  const double dx = b->x - a->x, dy = b->y - a->y, length = std::hypot(dx, dy);
  if (length == 0) return {0, -1};
  return {dx / length, dy / length};
}

void DrawObjects(const FinderChart& chart, const ChartFrame& frame, SvgWriter& svg, LabelSpace& space,
                 std::vector<ChartLabel>& labels) {
  std::vector<const DeepSkyEntry*> objects;
  for (const DeepSkyEntry& object : chart.objects) objects.push_back(&object);
  // The brighter objects name themselves first.
  std::stable_sort(objects.begin(), objects.end(), [](const DeepSkyEntry* a, const DeepSkyEntry* b) {
    return a->magnitude.value_or(99) < b->magnitude.value_or(99);
  });
  const SvgAttributes style = {{"fill", "none"}, {"stroke", "#000"}, {"stroke-width", "0.8"}};
  svg.Open("g", {{"class", "objects"}, {"stroke-dasharray", "4 2"}});
  for (const DeepSkyEntry* object : objects) {
    const Vector3 direction = SkyDirection(object->ra, object->dec);
    const std::optional<Point> p = frame.At(chart.field, direction);
    if (!p || !frame.Inside(*p)) continue;
    const std::string title = ObjectTitle(*object);
    const double rx = std::tan(Radians(object->major_axis / 2)) * frame.scale;
    const double ry = object->minor_axis > 0 ? std::tan(Radians(object->minor_axis / 2)) * frame.scale : rx;
    double reach = kLeastOutline;
    if (rx >= kLeastOutline) {
      // The major axis at its position angle, north through east, as north and east lie on the picture there.
      const double step = 0.01;
      const Vector3 north = SkyDirection(object->ra, object->dec + (object->dec < 89 ? step : -step));
      const Vector3 east =
          SkyDirection(object->ra + step / std::max(0.01, std::cos(Radians(object->dec))), object->dec);
      Point n = PictureDirection(chart.field, frame, direction, north);
      if (object->dec >= 89) n = {-n.x, -n.y};
      const Point e = PictureDirection(chart.field, frame, direction, east);
      const double pa = Radians(object->orientation);
      const double angle =
          std::atan2(n.y * std::cos(pa) + e.y * std::sin(pa), n.x * std::cos(pa) + e.x * std::sin(pa)) *
          kDegreesPerRadian;
      SvgAttributes outline = {
          {"class", "outline"},
          {"cx", SvgNumber(p->x)},
          {"cy", SvgNumber(p->y)},
          {"rx", SvgNumber(rx)},
          {"ry", SvgNumber(std::max(ry, 0.5))},
          {"transform", "rotate(" + SvgNumber(angle) + " " + SvgNumber(p->x) + " " + SvgNumber(p->y) + ")"}};
      outline.insert(outline.end(), style.begin(), style.end());
      svg.Add(SvgElement("ellipse", outline, SvgTitle(title)));
      svg.Add(Circle("object", *p, 1.5, style, title));
      reach = std::max(rx, ry);
    } else {
      svg.Add(Circle("object", *p, kLeastOutline, style, title));
    }
    for (const Point side :
         {Point{0.7071, -0.7071}, Point{0.7071, 0.7071}, Point{-0.7071, -0.7071}, Point{-0.7071, 0.7071}}) {
      const ChartLabel label = LabelBeside(*p, side, reach + 3, object->names.front());
      if (space.Take(BoxOf(label))) {
        labels.push_back(label);
        break;
      }
    }
  }
  svg.Close();
}

void DrawStars(const FinderChart& chart, const ChartFrame& frame, SvgWriter& svg) {
  std::vector<const CatalogueStar*> stars;
  for (const CatalogueStar& star : chart.stars)
    if (star.magnitude <= chart.limit) stars.push_back(&star);
  // Fainter first, so that the halo of a bright disc cuts the faint ones.
  std::stable_sort(stars.begin(), stars.end(),
                   [](const CatalogueStar* a, const CatalogueStar* b) { return a->magnitude > b->magnitude; });
  svg.Open("g", {{"class", "stars"}, {"fill", "#000"}, {"stroke", "#fff"}, {"stroke-width", "0.6"}});
  for (const CatalogueStar* star : stars) {
    const std::optional<Point> p = frame.At(chart.field, SkyDirection(star->ra, star->dec));
    if (p && frame.Inside(*p))
      svg.Add(Circle("star", *p, StarRadius(star->magnitude, chart.limit), {}, StarTitle(*star)));
  }
  svg.Close();
}

// Where the positions stand on the picture; nothing for one the plane
// does not reach.
std::vector<std::optional<Point>> TrackOnPicture(const FinderChart& chart, const ChartFrame& frame) {
  std::vector<std::optional<Point>> at;
  for (const TrackPoint& p : chart.track) at.push_back(frame.At(chart.field, SkyDirection(p.ra, p.dec)));
  return at;
}

// The marks of the positions in the frame, which no label may cover, and
// their dates where they fit: the first and the last date first, then the
// others in turn, each square to the track on either side.
void LabelDates(const FinderChart& chart, const ChartFrame& frame, const std::vector<std::optional<Point>>& at,
                LabelSpace& space, std::vector<ChartLabel>& labels) {
  for (const std::optional<Point>& p : at)
    if (p && frame.Inside(*p)) space.Block(BoxAround(*p, kCometMarkRadius + 1));
  std::vector<std::size_t> order;
  if (!at.empty()) order = {0, at.size() - 1};
  for (std::size_t i = 1; i + 1 < at.size(); ++i) order.push_back(i);
  const bool with_year =
      !chart.track.empty() && DateFromMjd(chart.track.front().mjd).year != DateFromMjd(chart.track.back().mjd).year;
  for (const std::size_t i : order) {
    if (!at[i] || !frame.Inside(*at[i])) continue;
    const std::size_t before = i > 0 && at[i - 1] ? i - 1 : i, after = i + 1 < at.size() && at[i + 1] ? i + 1 : i;
    Point along{at[after]->x - at[before]->x, at[after]->y - at[before]->y};
    const double length = std::hypot(along.x, along.y);
    along = length > 0 ? Point{along.x / length, along.y / length} : Point{1, 0};
    for (const Point side : {Point{along.y, -along.x}, Point{-along.y, along.x}}) {
      const ChartLabel label =
          LabelBeside(*at[i], side, kCometMarkRadius + 4, DateLabel(chart.track[i].mjd, with_year));
      if (space.Take(BoxOf(label))) {
        labels.push_back(label);
        break;
      }
    }
  }
}

// The track's line, cut at the frame by the clipping, and the marks of
// the positions in the frame.
void DrawTrack(const FinderChart& chart, const ChartFrame& frame, const std::vector<std::optional<Point>>& at,
               SvgWriter& svg) {
  std::vector<Point> line;
  for (const std::optional<Point>& p : at)
    if (p) line.push_back(*p);
  if (line.size() >= 2)
    svg.Add(SvgElement("polyline", {{"class", "track"},
                                    {"fill", "none"},
                                    {"stroke", "#000"},
                                    {"stroke-width", "1.2"},
                                    {"points", PointsText(line)}}));
  const SvgAttributes style = {{"fill", "#fff"}, {"stroke", "#000"}, {"stroke-width", "1.5"}};
  svg.Open("g", {{"class", "comet"}});
  for (std::size_t i = 0; i < at.size(); ++i)
    if (at[i] && frame.Inside(*at[i]))
      svg.Add(Circle("comet", *at[i], kCometMarkRadius, style, CometTitle(chart.track[i])));
  svg.Close();
}

void DrawLabels(const std::vector<ChartLabel>& labels, SvgWriter& svg) {
  svg.Open("g", {{"class", "halo"}, {"fill", "#fff"}, {"stroke", "#fff"}, {"stroke-width", "3"}});
  for (const ChartLabel& label : labels) svg.Add(Text(label.at, label.anchor, label.text));
  svg.Close();
  svg.Open("g", {{"class", "labels"}, {"fill", "#000"}});
  for (const ChartLabel& label : labels) svg.Add(Text(label.at, label.anchor, label.text));
  svg.Close();
}

void DrawLegend(const FinderChart& chart, const ChartFrame& frame, SvgWriter& svg) {
  const double y = frame.top + frame.size + 46;
  svg.Add(Text({frame.left, y + 4}, "start", "Magnitude"));
  const int faintest = static_cast<int>(std::floor(chart.limit));
  double x = frame.left + 72;
  svg.Open("g", {{"class", "legend"}, {"fill", "#000"}, {"stroke", "#fff"}, {"stroke-width", "0.6"}});
  for (int m = std::max(faintest - 8, -1); m <= faintest; ++m) {
    const double r = StarRadius(m, chart.limit);
    svg.Add(Circle("legend", {x + r, y}, r, {}, {}));
    svg.Add(Text({x + 2 * r + 3, y + 4}, "start", std::to_string(m), {{"stroke", "none"}}));
    x += 2 * r + 24;
  }
  svg.Close();

  // The scale bar: a degree, or a part of it when the field is narrow.
  double bar = 1;
  for (const double part : {1.0, 0.5, 1.0 / 6, 1.0 / 12, 1.0 / 60})
    if ((bar = part) * frame.scale * kRadiansPerDegree <= frame.size / 3) break;
  const double length = std::tan(Radians(bar)) * frame.scale;
  const double right = frame.left + frame.size;
  svg.Open("g", {{"class", "scale"}, {"stroke", "#000"}, {"stroke-width", "1.5"}});
  svg.Add(
      SvgElement("polyline",
                 {{"fill", "none"},
                  {"points", PointsText({{right - length, y - 4}, {right - length, y}, {right, y}, {right, y - 4}})}}));
  svg.Close();
  svg.Add(Text({right - length / 2, y - 7}, "middle", WidthText(bar)));
  svg.Add(Text({frame.left, y + 30}, "start",
               "Stars: Hipparcos and Tycho-2 catalogues (ESA 1997; H\u00f8g et al. 2000); deep-sky objects: "
               "Stellarium's catalogue; both from stellarium-data.",
               {{"font-size", "9"}, {"fill", "#444"}}));
}

}  // namespace

std::size_t PositionsInFrame(const FinderChart& chart) {
  const ChartFrame frame = FrameOfChart(chart.field);
  return static_cast<std::size_t>(std::count_if(chart.track.begin(), chart.track.end(), [&](const TrackPoint& p) {
    const std::optional<Point> at = frame.At(chart.field, SkyDirection(p.ra, p.dec));
    return at && frame.Inside(*at);
  }));
}

SvgWriter FinderChartPicture(const FinderChart& chart) {
  const ChartFrame frame = FrameOfChart(chart.field);
  SvgWriter svg({{"width", SvgNumber(kPictureWidth)},
                 {"height", SvgNumber(kPictureHeight)},
                 {"viewBox", "0 0 " + SvgNumber(kPictureWidth) + " " + SvgNumber(kPictureHeight)},
                 {"font-family", "DejaVu Sans, Helvetica, Arial, sans-serif"},
                 {"font-size", SvgNumber(kChartFontSize)}});
  svg.Add(SvgTitle("Finder chart of " + chart.comet));
  svg.Add(SvgElement("defs", {},
                     SvgElement("clipPath", {{"id", "field"}},
                                SvgElement("rect", {{"x", SvgNumber(frame.left)},
                                                    {"y", SvgNumber(frame.top)},
                                                    {"width", SvgNumber(frame.size)},
                                                    {"height", SvgNumber(frame.size)}}))));
  svg.Add(SvgElement("rect",
                     {{"width", SvgNumber(kPictureWidth)}, {"height", SvgNumber(kPictureHeight)}, {"fill", "#fff"}}));
  svg.Add(Text({kPictureWidth / 2, 30}, "middle", chart.comet, {{"font-size", "18"}, {"font-weight", "bold"}}));
  svg.Add(Text({kPictureWidth / 2, 52}, "middle",
               chart.positions + " \u00b7 field " + WidthText(chart.field.width) + " \u00b7 stars to magnitude " +
                   FormatReal(chart.limit, 0, 1) + " \u00b7 RA/Dec 2000.0 \u00b7 north up, east left"));

  const GridLines grid = ChartGrid(chart.field, frame);
  svg.Open("g", {{"clip-path", "url(#field)"}});
  svg.Open("g", {{"class", "grid"}, {"fill", "none"}, {"stroke", "#aaa"}, {"stroke-width", "0.5"}});
  for (const std::vector<Point>& line : grid.lines) svg.Add(SvgElement("polyline", {{"points", PointsText(line)}}));
  svg.Close();
  // The comet's dates take their places before the objects' names.
  LabelSpace space({frame.left, frame.top, frame.left + frame.size, frame.top + frame.size});
  std::vector<ChartLabel> labels;
  const std::vector<std::optional<Point>> track = TrackOnPicture(chart, frame);
  LabelDates(chart, frame, track, space, labels);
  DrawObjects(chart, frame, svg, space, labels);
  DrawStars(chart, frame, svg);
  DrawTrack(chart, frame, track, svg);
  svg.Close();
  svg.Add(SvgElement("rect", {{"x", SvgNumber(frame.left)},
                              {"y", SvgNumber(frame.top)},
                              {"width", SvgNumber(frame.size)},
                              {"height", SvgNumber(frame.size)},
                              {"fill", "none"},
                              {"stroke", "#000"}}));
  DrawLabels(labels, svg);
  LabelSpace margin({0, 0, kPictureWidth, kPictureHeight});
  std::vector<ChartLabel> grid_labels;
  for (const ChartLabel& label : grid.labels)
    if (margin.Take(BoxOf(label))) grid_labels.push_back(label);
  DrawLabels(grid_labels, svg);
  DrawLegend(chart, frame, svg);
  return svg;
}
