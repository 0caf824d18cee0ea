// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/finder_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "astro/calendar.h"
#include "astro/constants.h"
#include "chart/chart_grid.h"
#include "chart/chart_labels.h"
#include "chart/chart_text.h"
#include "platform/pascal_text.h"

namespace {

// --- The layout of the picture, in pixels -------------------------------------------

constexpr double kPictureWidth = 840;
constexpr double kFrameBottom = kChartFrameTop + kChartFrameSize;
constexpr double kPictureHeight = kFrameBottom + 100;

// The star discs: the brightest star of the chart has the largest radius,
// the faintest drawn the least, and the radius grows evenly with the
// magnitude between them; a chart whose stars span less than
// kLeastMagnitudeSpan steps them as if they spanned that.
constexpr double kLeastStarRadius = 0.9;
constexpr double kLargestStarRadius = 8;
constexpr double kLeastMagnitudeSpan = 1;
// The white ring round a disc, which parts it from its neighbours.
constexpr double kStarRing = 0.6;

constexpr double kCometMarkRadius = 3.5;
// The arrow of the tail, from the mark outwards.
constexpr double kTailLength = 26;
constexpr double kTailHead = 5;
// Below this radius an object's outline is a plain ring of it.
constexpr double kLeastOutline = 3;

// Labels beyond these would crowd a wide field: the brightest stars and
// objects are named, the others left to the pointer.
constexpr std::size_t kMostStarLabels = 60;
constexpr std::size_t kMostObjectLabels = 30;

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

Point Along(Point p, Point direction, double distance) {
  return {p.x + direction.x * distance, p.y + direction.y * distance};
}

// --- The parts of the picture --------------------------------------------------------------

struct DiscScale {
  double brightest, limit;
  double Radius(double magnitude) const {
    const double span = std::max(kLeastMagnitudeSpan, limit - brightest);
    return kLeastStarRadius +
           (kLargestStarRadius - kLeastStarRadius) * std::clamp((limit - magnitude) / span, 0.0, 1.0);
  }
};

DiscScale DiscScaleOf(const ChartSky& sky) {
  double brightest = sky.limit;
  for (const CatalogueStar& star : sky.stars) brightest = std::min(brightest, star.magnitude);
  return {brightest, sky.limit};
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

// The way the tail points from a position: away from the Sun along the
// great circle through both, as a unit vector of the sky square to the
// comet's direction; nothing where the Sun is not known or stands straight
// behind or before the comet.
std::optional<Vector3> TailDirection(const TrackPoint& p) {
  if (Length(p.sun) == 0) return std::nullopt;
  const Vector3 c = SkyDirection(p.ra, p.dec), s = Normalised(p.sun);
  const double along = Dot(s, c);
  const Vector3 away{along * c.x - s.x, along * c.y - s.y, along * c.z - s.z};
  if (Length(away) < 1e-6) return std::nullopt;
  return Normalised(away);
}

// Its position angle, degrees from north through east.
std::optional<double> TailAngle(const TrackPoint& p) {
  const std::optional<Vector3> away = TailDirection(p);
  if (!away) return std::nullopt;
  const TangentFrame plane = TangentFrameAt(SkyDirection(p.ra, p.dec));
  const double angle = std::atan2(Dot(*away, plane.east), Dot(*away, plane.north)) * kDegreesPerRadian;
  return angle < 0 ? angle + 360 : angle;
}

// A star where it stands on the picture.
struct PlacedStar {
  const CatalogueStar* star;
  Point at;
  double radius;
};

// The stars of the frame, the brightest first.
std::vector<PlacedStar> StarsOnPicture(const FinderChart& chart, const ChartFrame& frame, const DiscScale& scale) {
  std::vector<PlacedStar> placed;
  for (const CatalogueStar& star : chart.sky.stars) {
    const std::optional<Point> p = frame.At(chart.field, SkyDirection(star.ra, star.dec));
    if (p && frame.Inside(*p)) placed.push_back({&star, *p, scale.Radius(star.magnitude)});
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const PlacedStar& a, const PlacedStar& b) { return a.star->magnitude < b.star->magnitude; });
  return placed;
}

void DrawStars(const FinderChart& chart, const std::vector<PlacedStar>& stars, SvgWriter& svg) {
  svg.Open("g", {{"class", "stars"}, {"fill", "#000"}, {"stroke", "#fff"}, {"stroke-width", SvgNumber(kStarRing)}});
  // Fainter first, so that the ring of a bright disc cuts the faint ones.
  for (auto s = stars.rbegin(); s != stars.rend(); ++s) {
    const auto name = chart.sky.names.of_hip.find(s->star->hip);
    const StarName* names = s->star->hip != 0 && name != chart.sky.names.of_hip.end() ? &name->second : nullptr;
    svg.Element("circle")
        .Attribute("class", "star")
        .Number("cx", s->at.x)
        .Number("cy", s->at.y)
        .Number("r", s->radius)
        .End(SvgTitle(StarTitle(*s->star, names)).xml);
  }
  svg.Close();
}

// The figures' lines that cross the frame, each stopped short of the discs
// of its stars.
void DrawFigures(const FinderChart& chart, const ChartFrame& frame, const DiscScale& scale, SvgWriter& svg) {
  if (chart.sky.figures.empty()) return;
  svg.Open("g", {{"class", "figures"}, {"fill", "none"}, {"stroke", "#999"}, {"stroke-width", "0.8"}});
  for (const ChartFigure& figure : chart.sky.figures) {
    std::string path;
    for (const FigureLine& line : figure.lines) {
      const std::optional<Point> a = frame.At(chart.field, SkyDirection(line.from.ra, line.from.dec));
      const std::optional<Point> b = frame.At(chart.field, SkyDirection(line.to.ra, line.to.dec));
      if (!a || !b || std::max(a->x, b->x) < frame.left || std::min(a->x, b->x) > frame.left + frame.size ||
          std::max(a->y, b->y) < frame.top || std::min(a->y, b->y) > frame.top + frame.size)
        continue;
      const auto gap = [&](const CatalogueStar& star) {
        return star.magnitude <= chart.sky.limit ? scale.Radius(star.magnitude) + 2 : 0.0;
      };
      const double length = std::hypot(b->x - a->x, b->y - a->y);
      const double from_gap = gap(line.from), to_gap = gap(line.to);
      if (length <= from_gap + to_gap) continue;
      const Point unit{(b->x - a->x) / length, (b->y - a->y) / length};
      const Point start = Along(*a, unit, from_gap), end = Along(*b, unit, -to_gap);
      path += (path.empty() ? "M" : " M") + SvgNumber(start.x) + " " + SvgNumber(start.y) + " L" + SvgNumber(end.x) +
              " " + SvgNumber(end.y);
    }
    if (!path.empty()) svg.Add(SvgElement("path", {{"d", path}}, SvgTitle(figure.abbreviation)));
  }
  svg.Close();
}

// An object where it stands on the picture, with the reach of its outline.
struct PlacedObject {
  const DeepSkyEntry* object;
  Point at;
  double reach;
};

std::vector<PlacedObject> DrawObjects(const FinderChart& chart, const ChartFrame& frame, SvgWriter& svg) {
  std::vector<PlacedObject> placed;
  const SvgAttributes style = {{"fill", "none"}, {"stroke", "#000"}, {"stroke-width", "0.8"}};
  svg.Open("g", {{"class", "objects"}, {"stroke-dasharray", "4 2"}});
  for (const DeepSkyEntry& object : chart.sky.objects) {
    const Vector3 direction = SkyDirection(object.ra, object.dec);
    const std::optional<Point> p = frame.At(chart.field, direction);
    if (!p || !frame.Inside(*p)) continue;
    const std::string title = ObjectTitle(object);
    const double rx = std::tan(Radians(object.major_axis / 2)) * frame.scale;
    const double ry = object.minor_axis > 0 ? std::tan(Radians(object.minor_axis / 2)) * frame.scale : rx;
    double reach = kLeastOutline;
    if (rx >= kLeastOutline) {
      // The major axis at its position angle, north through east, as north and east lie on the picture there.
      const double step = 0.01;
      const Vector3 north = SkyDirection(object.ra, object.dec + (object.dec < 89 ? step : -step));
      const Vector3 east = SkyDirection(object.ra + step / std::max(0.01, std::cos(Radians(object.dec))), object.dec);
      Point n = PictureDirection(chart.field, frame, direction, north);
      if (object.dec >= 89) n = {-n.x, -n.y};
      const Point e = PictureDirection(chart.field, frame, direction, east);
      const double pa = Radians(object.orientation);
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
    placed.push_back({&object, *p, reach});
  }
  svg.Close();
  return placed;
}

// Where the positions stand on the picture; nothing for one the plane
// does not reach.
std::vector<std::optional<Point>> TrackOnPicture(const FinderChart& chart, const ChartFrame& frame) {
  std::vector<std::optional<Point>> at;
  for (const TrackPoint& p : chart.track) at.push_back(frame.At(chart.field, SkyDirection(p.ra, p.dec)));
  return at;
}

// The tail's arrow at a position: from the edge of its mark outwards.
struct TailArrow {
  std::size_t position;
  Point from, to, direction;
};

// The arrows at the first and the last position of the frame.
std::vector<TailArrow> TailArrows(const FinderChart& chart, const ChartFrame& frame,
                                  const std::vector<std::optional<Point>>& at) {
  std::vector<std::size_t> in_frame;
  for (std::size_t i = 0; i < at.size(); ++i)
    if (at[i] && frame.Inside(*at[i])) in_frame.push_back(i);
  std::vector<TailArrow> arrows;
  if (in_frame.empty()) return arrows;
  for (const std::size_t i : {in_frame.front(), in_frame.back()}) {
    if (!arrows.empty() && arrows.front().position == i) break;
    const std::optional<Vector3> away = TailDirection(chart.track[i]);
    if (!away) continue;
    const Vector3 c = SkyDirection(chart.track[i].ra, chart.track[i].dec);
    const Vector3 beyond = Normalised({c.x + 0.01 * away->x, c.y + 0.01 * away->y, c.z + 0.01 * away->z});
    const Point direction = PictureDirection(chart.field, frame, c, beyond);
    arrows.push_back({i, Along(*at[i], direction, kCometMarkRadius + 2),
                      Along(*at[i], direction, kCometMarkRadius + 2 + kTailLength), direction});
  }
  return arrows;
}

// The track's line, cut at the frame by the clipping, the marks of the
// positions in the frame and the tail's arrows.
void DrawTrack(const FinderChart& chart, const ChartFrame& frame, const std::vector<std::optional<Point>>& at,
               const std::vector<TailArrow>& arrows, SvgWriter& svg) {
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
      svg.Add(Circle("comet", *at[i], kCometMarkRadius, style, CometTitle(chart.track[i], TailAngle(chart.track[i]))));
  svg.Close();
  if (arrows.empty()) return;
  svg.Open("g", {{"class", "tail"}, {"fill", "#000"}, {"stroke", "#000"}, {"stroke-width", "1.2"}});
  for (const TailArrow& arrow : arrows) {
    const Point d = arrow.direction, side{-d.y, d.x};
    const Point base = Along(arrow.to, d, -kTailHead);
    const std::string title = "Tail towards position angle " +
                              FormatReal(*TailAngle(chart.track[arrow.position]), 0, 0) + "\u00b0, away from the Sun";
    svg.Add(SvgElement("polyline", {{"fill", "none"}, {"points", PointsText({arrow.from, base})}}, SvgTitle(title)));
    svg.Add(SvgElement(
        "polygon",
        {{"points", PointsText({arrow.to, Along(base, side, kTailHead / 2), Along(base, side, -kTailHead / 2)})}},
        SvgTitle(title)));
  }
  svg.Close();
}

// What no label may cover: the star discs with their rings, the objects'
// marks, the positions and the lines of the track and the tail.
void BlockMarks(const std::vector<PlacedStar>& stars, const std::vector<PlacedObject>& objects,
                const std::vector<std::optional<Point>>& track, const std::vector<TailArrow>& arrows,
                const ChartFrame& frame, LabelSpace& space) {
  for (const PlacedStar& star : stars) space.BlockDisc(star.at, star.radius + kStarRing / 2);
  for (const PlacedObject& object : objects) space.BlockDisc(object.at, kLeastOutline);
  for (std::size_t i = 0; i < track.size(); ++i) {
    if (track[i] && frame.Inside(*track[i])) space.BlockDisc(*track[i], kCometMarkRadius + 1);
    if (i > 0 && track[i] && track[i - 1]) space.BlockLine(*track[i - 1], *track[i], 1.5);
  }
  for (const TailArrow& arrow : arrows) space.BlockLine(arrow.from, arrow.to, kTailHead / 2 + 1);
}

// A date's label and, when it stands apart from its mark, the line that
// leads to it.
struct Leader {
  Point from, to;
};

// The dates with the magnitudes where they fit: the first and the last
// date first, then the others in turn, each square to the track on either
// side or on any side of its mark; where the stars leave no room beside
// it, further out with a leader, the first and the last furthest.
// Across a new year the first date of each year, the first and the last
// carry their year.
void LabelDates(const FinderChart& chart, const ChartFrame& frame, const std::vector<std::optional<Point>>& at,
                LabelSpace& space, std::vector<ChartLabel>& labels, std::vector<Leader>& leaders) {
  std::vector<std::size_t> order;
  if (!at.empty()) order.push_back(0);
  if (at.size() > 1) order.push_back(at.size() - 1);
  for (std::size_t i = 1; i + 1 < at.size(); ++i) order.push_back(i);
  const bool years =
      !chart.track.empty() && DateFromMjd(chart.track.front().mjd).year != DateFromMjd(chart.track.back().mjd).year;
  constexpr std::array<double, 2> kBeside = {kCometMarkRadius + 4, kCometMarkRadius + 12};
  constexpr std::array<double, 6> kApart = {20, 30, 42, 56, 72, 90};
  // How far out the dates between stand at most.
  constexpr double kNearApart = 42;
  std::vector<Point> ring;
  for (int k = 0; k < 24; ++k) ring.push_back({std::cos(k * kPi / 12), std::sin(k * kPi / 12)});
  for (const std::size_t i : order) {
    if (!at[i] || !frame.Inside(*at[i])) continue;
    const std::size_t before = i > 0 && at[i - 1] ? i - 1 : i, after = i + 1 < at.size() && at[i + 1] ? i + 1 : i;
    Point along{at[after]->x - at[before]->x, at[after]->y - at[before]->y};
    const double length = std::hypot(along.x, along.y);
    along = length > 0 ? Point{along.x / length, along.y / length} : Point{1, 0};
    std::vector<Point> sides = {{along.y, -along.x}, {-along.y, along.x}};
    sides.insert(sides.end(), kLabelSides.begin(), kLabelSides.end());
    const bool first_or_last = i == 0 || i + 1 == at.size();
    const auto place = [&](const std::string& text) {
      if (std::optional<ChartLabel> label = space.TakeBeside(*at[i], sides, kBeside, text)) {
        labels.push_back(std::move(*label));
        return true;
      }
      for (const double distance : kApart) {
        if (!first_or_last && distance > kNearApart) break;
        for (const Point side : ring) {
          const ChartLabel label = LabelBeside(*at[i], side, distance, text);
          const LabelBox box = BoxOf(label);
          const Point end{std::clamp(at[i]->x, box.left, box.right), std::clamp(at[i]->y, box.top, box.bottom)};
          const Point start = Along(*at[i], side, kCometMarkRadius + 1.5);
          if (!space.Free(box) || !space.Clear(start, end)) continue;
          space.Block(box);
          space.BlockLine(start, end, 1);
          labels.push_back(label);
          leaders.push_back({start, end});
          return true;
        }
      }
      return false;
    };
    // Where the year leaves no room, the title names it.
    const TrackPoint& p = chart.track[i];
    const bool with_year =
        years && (first_or_last || DateFromMjd(p.mjd).year != DateFromMjd(chart.track[i - 1].mjd).year);
    if (!place(DateLabel(p.mjd, with_year, p.magnitude)) && with_year) place(DateLabel(p.mjd, false, p.magnitude));
  }
}

// The stars' names, the brightest first; a double star's number names its
// brighter component alone.
void LabelStars(const FinderChart& chart, const std::vector<PlacedStar>& stars, LabelSpace& space,
                std::vector<ChartLabel>& labels) {
  std::unordered_set<std::uint32_t> named;
  std::size_t count = 0;
  for (const PlacedStar& star : stars) {
    if (count == kMostStarLabels) break;
    const auto name = chart.sky.names.of_hip.find(star.star->hip);
    if (star.star->hip == 0 || name == chart.sky.names.of_hip.end() || !named.insert(star.star->hip).second) continue;
    const std::array<double, 3> distances = {star.radius + 2, star.radius + 5, star.radius + 9};
    for (const std::string& text : StarLabels(name->second, star.star->magnitude))
      if (std::optional<ChartLabel> label = space.TakeBeside(star.at, kLabelSides, distances, text)) {
        labels.push_back(std::move(*label));
        ++count;
        break;
      }
  }
}

// Each figure's abbreviation amid its stars in the frame, or the middles
// of its lines there, as near to that as it fits.
void LabelFigures(const FinderChart& chart, const ChartFrame& frame, LabelSpace& space,
                  std::vector<ChartLabel>& labels) {
  static constexpr std::array<double, 4> kDistances = {0, 14, 28, 42};
  std::vector<Point> sides = {{0, 0}};
  sides.insert(sides.end(), kLabelSides.begin(), kLabelSides.end());
  for (const ChartFigure& figure : chart.sky.figures) {
    std::vector<Point> stars, middles;
    std::unordered_set<std::uint32_t> seen;
    for (const FigureLine& line : figure.lines) {
      const std::optional<Point> a = frame.At(chart.field, SkyDirection(line.from.ra, line.from.dec));
      const std::optional<Point> b = frame.At(chart.field, SkyDirection(line.to.ra, line.to.dec));
      if (a && frame.Inside(*a) && seen.insert(line.from.hip).second) stars.push_back(*a);
      if (b && frame.Inside(*b) && seen.insert(line.to.hip).second) stars.push_back(*b);
      if (a && b && frame.Inside({(a->x + b->x) / 2, (a->y + b->y) / 2}))
        middles.push_back({(a->x + b->x) / 2, (a->y + b->y) / 2});
    }
    const std::vector<Point>& points = stars.empty() ? middles : stars;
    if (points.empty()) continue;
    Point centre{0, 0};
    for (const Point& p : points) centre = {centre.x + p.x, centre.y + p.y};
    centre = {centre.x / static_cast<double>(points.size()), centre.y / static_cast<double>(points.size())};
    if (std::optional<ChartLabel> label = space.TakeBeside(centre, sides, kDistances, figure.abbreviation))
      labels.push_back(std::move(*label));
  }
}

// The objects' first names, the brightest first; a name the catalogue
// gives two objects is written once.
void LabelObjects(std::vector<PlacedObject> objects, LabelSpace& space, std::vector<ChartLabel>& labels) {
  std::stable_sort(objects.begin(), objects.end(), [](const PlacedObject& a, const PlacedObject& b) {
    return ObjectMagnitude(*a.object) < ObjectMagnitude(*b.object);
  });
  static constexpr std::array<Point, 8> kSides = {
      {{0.7071, -0.7071}, {0.7071, 0.7071}, {-0.7071, -0.7071}, {-0.7071, 0.7071}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}}};
  std::unordered_set<std::string> named;
  for (const PlacedObject& object : objects) {
    if (named.size() == kMostObjectLabels) break;
    const std::string& name = object.object->names.front();
    if (named.contains(name)) continue;
    const std::array<double, 1> distance = {object.reach + 3};
    if (std::optional<ChartLabel> label = space.TakeBeside(object.at, kSides, distance, name)) {
      labels.push_back(std::move(*label));
      named.insert(name);
    }
  }
}

void DrawLabels(const std::vector<ChartLabel>& labels, std::string_view kind, std::string_view colour, SvgWriter& svg) {
  if (labels.empty()) return;
  svg.Open("g", {{"class", "halo"}, {"fill", "#fff"}, {"stroke", "#fff"}, {"stroke-width", "3"}});
  for (const ChartLabel& label : labels) svg.Add(Text(label.at, label.anchor, label.text));
  svg.Close();
  svg.Open("g", {{"class", std::string(kind)}, {"fill", std::string(colour)}});
  for (const ChartLabel& label : labels) svg.Add(Text(label.at, label.anchor, label.text));
  svg.Close();
}

// The legend under the frame: the star discs of whole magnitudes from the
// brightest star's to the limit (every second one where there would be
// more than nine), the scale bar, then the objects' outline and the comet's
// mark, and the catalogues' credits.
void DrawLegend(const FinderChart& chart, const ChartFrame& frame, const DiscScale& scale, SvgWriter& svg) {
  const double y = kFrameBottom + 40;
  svg.Add(Text({frame.left, y + 4}, "start", "Stars"));
  const int faintest = static_cast<int>(std::floor(scale.limit));
  const int brightest = std::min(faintest, static_cast<int>(std::ceil(scale.brightest)));
  const int step = faintest - brightest >= 9 ? 2 : 1;
  double x = frame.left + 44;
  svg.Open("g", {{"class", "legend"}, {"fill", "#000"}, {"stroke", "#fff"}, {"stroke-width", SvgNumber(kStarRing)}});
  for (int m = faintest - (faintest - brightest) / step * step; m <= faintest; m += step) {
    const double r = scale.Radius(m);
    svg.Add(Circle("legend", {x + r, y}, r, {}, {}));
    svg.Add(Text({x + 2 * r + 3, y + 4}, "start", std::to_string(m), {{"stroke", "none"}}));
    x += 2 * r + 24;
  }
  svg.Close();

  // The scale bar: ten degrees on the widest charts, a part of one on the narrowest.
  double bar = 10;
  for (const double part : {10.0, 5.0, 2.0, 1.0, 0.5, 1.0 / 6, 1.0 / 12, 1.0 / 60})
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

  const double y2 = y + 22;
  svg.Add(SvgElement("ellipse", {{"class", "legend"},
                                 {"cx", SvgNumber(frame.left + 10)},
                                 {"cy", SvgNumber(y2)},
                                 {"rx", "10"},
                                 {"ry", "5"},
                                 {"fill", "none"},
                                 {"stroke", "#000"},
                                 {"stroke-width", "0.8"},
                                 {"stroke-dasharray", "4 2"}}));
  const std::string objects = "deep-sky objects to magnitude " + FormatReal(chart.sky.object_limit, 0, 1);
  svg.Add(Text({frame.left + 26, y2 + 4}, "start", objects));
  const double comet = frame.left + 36 + TextWidth(objects);
  svg.Add(Circle("legend-comet", {comet + kCometMarkRadius, y2}, kCometMarkRadius,
                 {{"fill", "#fff"}, {"stroke", "#000"}, {"stroke-width", "1.5"}}, {}));
  svg.Add(Text({comet + 2 * kCometMarkRadius + 6, y2 + 4}, "start",
               "the comet: date \u00b7 predicted magnitude; arrow: its tail, away from the Sun"));
  svg.Add(Text({frame.left, y2 + 22}, "start",
               "Stars: Hipparcos and Tycho-2 catalogues (ESA 1997; H\u00f8g et al. 2000); deep-sky objects, star "
               "names and figures: Stellarium; all from stellarium-data.",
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
  svg.Reserve(400 * chart.sky.stars.size() + 100000);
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
  // A long line of the positions (a named twilight, far dates) is set
  // smaller rather than cut at the picture's edges.
  const std::string subtitle = chart.positions + " \u00b7 field " + WidthText(chart.field.width) +
                               " \u00b7 stars to magnitude " + FormatReal(chart.sky.limit, 0, 1) +
                               " \u00b7 RA/Dec 2000.0 \u00b7 north up, east left";
  const double room = kPictureWidth - 20;
  const double subtitle_width = TextWidth(subtitle);
  svg.Add(Text({kPictureWidth / 2, 50}, "middle", subtitle,
               subtitle_width <= room
                   ? SvgAttributes{}
                   : SvgAttributes{{"font-size",
                                    FormatReal(std::floor(kChartFontSize * room / subtitle_width * 10) / 10, 0, 1)}}));
  if (!chart.note.empty()) svg.Add(Text({kPictureWidth / 2, 67}, "middle", chart.note, {{"font-weight", "bold"}}));

  const DiscScale scale = DiscScaleOf(chart.sky);
  const std::vector<PlacedStar> stars = StarsOnPicture(chart, frame, scale);
  const std::vector<std::optional<Point>> track = TrackOnPicture(chart, frame);
  const std::vector<TailArrow> arrows = TailArrows(chart, frame, track);
  const GridLines grid = ChartGrid(chart.field, frame);
  svg.Open("g", {{"clip-path", "url(#field)"}});
  svg.Open("g", {{"class", "grid"}, {"fill", "none"}, {"stroke", "#aaa"}, {"stroke-width", "0.5"}});
  for (const std::vector<Point>& line : grid.lines) svg.Add(SvgElement("polyline", {{"points", PointsText(line)}}));
  svg.Close();
  DrawFigures(chart, frame, scale, svg);
  const std::vector<PlacedObject> objects = DrawObjects(chart, frame, svg);
  DrawStars(chart, stars, svg);
  DrawTrack(chart, frame, track, arrows, svg);
  svg.Close();
  svg.Add(SvgElement("rect", {{"x", SvgNumber(frame.left)},
                              {"y", SvgNumber(frame.top)},
                              {"width", SvgNumber(frame.size)},
                              {"height", SvgNumber(frame.size)},
                              {"fill", "none"},
                              {"stroke", "#000"}}));

  LabelSpace space({frame.left, frame.top, frame.left + frame.size, frame.top + frame.size});
  BlockMarks(stars, objects, track, arrows, frame, space);
  std::vector<ChartLabel> labels, constellations;
  std::vector<Leader> leaders;
  LabelDates(chart, frame, track, space, labels, leaders);
  LabelStars(chart, stars, space, labels);
  LabelFigures(chart, frame, space, constellations);
  LabelObjects(objects, space, labels);
  if (!leaders.empty()) {
    svg.Open("g", {{"class", "leaders"}, {"stroke", "#000"}, {"stroke-width", "0.6"}});
    for (const Leader& leader : leaders)
      svg.Add(SvgElement("polyline", {{"fill", "none"}, {"points", PointsText({leader.from, leader.to})}}));
    svg.Close();
  }
  DrawLabels(constellations, "constellations", "#777", svg);
  DrawLabels(labels, "labels", "#000", svg);
  LabelSpace margin({0, 0, kPictureWidth, kPictureHeight});
  std::vector<ChartLabel> grid_labels;
  for (const ChartLabel& label : grid.labels)
    if (margin.Take(BoxOf(label))) grid_labels.push_back(label);
  DrawLabels(grid_labels, "labels", "#000", svg);
  DrawLegend(chart, frame, scale, svg);
  return svg;
}
