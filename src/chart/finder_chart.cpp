#include "chart/finder_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "astro/calendar.h"
#include "astro/constants.h"
#include "platform/pascal_text.h"

namespace {

// --- The layout of the picture, in pixels -------------------------------------------

constexpr double kPictureWidth = 840;
constexpr double kFrameLeft = 64;
constexpr double kFrameTop = 76;
constexpr double kFrameSize = 720;
constexpr double kFrameBottom = kFrameTop + kFrameSize;
constexpr double kFrameRight = kFrameLeft + kFrameSize;
constexpr double kPictureHeight = kFrameBottom + 96;
constexpr double kFontSize = 11;
// A conservative width of a character of the picture's sans-serif font.
constexpr double kCharacterWidth = 0.62 * kFontSize;

// The grid has no more lines than this across the field.
constexpr int kMostGridLines = 8;
// Points of one grid line.
constexpr int kGridSamples = 240;

// The star discs: the faintest drawn has the least radius, each magnitude
// brighter adds the step, up to the largest.
constexpr double kLeastStarRadius = 0.9;
constexpr double kStarRadiusStep = 0.6;
constexpr double kLargestStarRadius = 8;

constexpr double kCometMarkRadius = 3.5;
// Below this radius an object's outline is a plain ring of it.
constexpr double kLeastOutline = 3;

const std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string TextOf(double x, int decimals) { return FormatReal(x, 0, decimals); }

double TextWidth(std::string_view utf8) {
  std::size_t characters = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  return static_cast<double>(characters) * kCharacterWidth;
}

// --- Positions as the titles give them ------------------------------------------------

std::string Padded(std::int64_t n) {
  std::string text = n < 10 ? "0" : "";
  text += std::to_string(n);
  return text;
}

// "8h 40m 50.3s", rounded to a tenth of a second of time.
std::string RaText(double ra) {
  const std::int64_t tenths = std::llround(ra / 15 * 36000) % 864000;
  return std::to_string(tenths / 36000) + "h " + Padded(tenths / 600 % 60) + "m " + Padded(tenths / 10 % 60) + "." +
         std::to_string(tenths % 10) + "s";
}

// "+20° 32′ 33″", rounded to the arcsecond.
std::string DecText(double dec) {
  const std::int64_t seconds = std::llround(std::abs(dec) * 3600);
  return std::string(dec < 0 && seconds > 0 ? "\u2212" : "+") + Padded(seconds / 3600) + "\u00b0 " +
         Padded(seconds / 60 % 60) + "\u2032 " + Padded(seconds % 60) + "\u2033";
}

std::string PlaceText(double ra, double dec) { return "RA " + RaText(ra) + ", Dec " + DecText(dec) + " (2000.0)"; }

std::string StarTitle(const CatalogueStar& star) {
  return (star.hip != 0 ? "HIP " + std::to_string(star.hip) : std::string("Star without HIP number")) + ", mag " +
         TextOf(star.magnitude, 2) + ", " + PlaceText(star.ra, star.dec);
}

std::string SizeText(const DeepSkyEntry& object) {
  const auto minutes = [](double degrees) { return TextOf(degrees * 60, degrees * 60 < 10 ? 1 : 0) + "\u2032"; };
  if (object.major_axis <= 0) return {};
  if (object.minor_axis <= 0 || object.minor_axis == object.major_axis) return ", " + minutes(object.major_axis);
  return ", " + minutes(object.major_axis) + " \u00d7 " + minutes(object.minor_axis);
}

std::string ObjectTitle(const DeepSkyEntry& object) {
  std::string title;
  for (const std::string& name : object.names) title += (title.empty() ? "" : " = ") + name;
  if (object.magnitude) title += ", mag " + TextOf(*object.magnitude, 1);
  return title + SizeText(object) + ", " + PlaceText(object.ra, object.dec);
}

std::string CometTitle(const TrackPoint& p) {
  return p.when + ": " + PlaceText(p.ra, p.dec) + ", mag " + TextOf(p.magnitude, 1);
}

// "Dec 15", with the year in front when the track runs into another year.
std::string DateLabel(double mjd, bool with_year) {
  const CalendarDate date = DateFromMjd(mjd);
  return (with_year ? std::to_string(date.year) + " " : "") +
         std::string(kMonths[static_cast<std::size_t>(date.month - 1)]) + " " + std::to_string(date.day);
}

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

// A label of the chart: drawn twice, a white halo under black letters, so
// that it reads over the stars and the grid.
struct Label {
  Point at;
  std::string anchor;
  std::string text;
};

// The box of a label whose baseline starts, ends or is centred at `at`.
LabelBox BoxOf(const Label& label) {
  const double width = TextWidth(label.text);
  const double left = label.anchor == "start" ? label.at.x
                      : label.anchor == "end" ? label.at.x - width
                                              : label.at.x - width / 2;
  return {left - 1, label.at.y - kFontSize + 1, left + width + 1, label.at.y + 3};
}

LabelBox BoxAround(Point p, double r) { return {p.x - r, p.y - r, p.x + r, p.y + r}; }

// The label beside a point at `distance`, on the side `direction` (a unit
// vector of the picture) points to.
Label LabelBeside(Point p, Point direction, double distance, std::string text) {
  const Point at{p.x + direction.x * distance, p.y + direction.y * distance};
  const std::string anchor = direction.x > 0.35 ? "start" : direction.x < -0.35 ? "end" : "middle";
  // The text's middle stands level with the point the direction gives.
  const double baseline = at.y + direction.y * kFontSize / 2 + kFontSize * 0.35;
  return {{at.x, baseline}, anchor, std::move(text)};
}

// --- The grid ---------------------------------------------------------------------------

struct GridLines {
  std::vector<std::vector<Point>> lines;
  std::vector<Label> labels;
};

double Wrapped(double degrees) { return degrees - 360 * std::round(degrees / 360); }

// The first of `steps` (degrees) that draws at most kMostGridLines across `span`.
double GridStep(double span, std::initializer_list<double> steps) {
  double step = 0;
  for (const double s : steps) {
    step = s;
    if (span / s <= kMostGridLines) break;
  }
  return step;
}

// The runs of a line that stand near the frame, as points of the picture;
// a run ends where the line leaves the plane or wanders far off.
std::vector<std::vector<Point>> Runs(const ChartField& field, const ChartFrame& frame,
                                     const std::vector<Vector3>& directions) {
  std::vector<std::vector<Point>> runs(1);
  const double reach = frame.size * 1.5;
  const Point middle{frame.left + frame.size / 2, frame.top + frame.size / 2};
  for (const Vector3& d : directions) {
    const std::optional<Point> p = frame.At(field, d);
    if (p && std::abs(p->x - middle.x) < reach && std::abs(p->y - middle.y) < reach) {
      runs.back().push_back(*p);
    } else if (!runs.back().empty()) {
      runs.emplace_back();
    }
  }
  std::erase_if(runs, [](const std::vector<Point>& run) { return run.size() < 2; });
  return runs;
}

// Where a run first crosses the frame's edge x = `edge` (vertical) or y = `edge`.
std::optional<Point> Crossing(const std::vector<Point>& run, double edge, bool vertical, const ChartFrame& frame) {
  for (std::size_t i = 1; i < run.size(); ++i) {
    const double a = vertical ? run[i - 1].x : run[i - 1].y, b = vertical ? run[i].x : run[i].y;
    if ((a - edge) * (b - edge) > 0 || a == b) continue;
    const double f = (edge - a) / (b - a);
    const Point p{run[i - 1].x + f * (run[i].x - run[i - 1].x), run[i - 1].y + f * (run[i].y - run[i - 1].y)};
    if (vertical ? p.y >= frame.top && p.y <= frame.top + frame.size
                 : p.x >= frame.left && p.x <= frame.left + frame.size)
      return p;
  }
  return std::nullopt;
}

std::string DecLabel(double dec, double step) {
  const std::int64_t minutes = std::llround(std::abs(dec) * 60);
  std::string text = std::string(dec < 0 && minutes > 0 ? "\u2212" : "+") + std::to_string(minutes / 60) + "\u00b0";
  if (step < 1) text += Padded(minutes % 60) + "\u2032";
  return text;
}

std::string RaLabel(double ra, double step) {
  const std::int64_t minutes = std::llround(ra / 15 * 60) % 1440;
  return std::to_string(minutes / 60) + "h" + (step < 15 ? Padded(minutes % 60) + "m" : "");
}

GridLines Grid(const ChartField& field, const ChartFrame& frame) {
  // The frame's reach in RA (about the centre's) and Dec, from its border.
  const RaDec centre = RaDecOf(field.plane.centre);
  double least_ra = 0, most_ra = 0, least_dec = 90, most_dec = -90;
  constexpr int kBorderSamples = 60;
  const double half = std::tan(Radians(field.width / 2));
  for (int side = 0; side < 4; ++side)
    for (int i = 0; i <= kBorderSamples; ++i) {
      const double s = -half + 2 * half * i / kBorderSamples;
      const TangentPoint t = side == 0   ? TangentPoint{s, -half}
                             : side == 1 ? TangentPoint{s, half}
                             : side == 2 ? TangentPoint{-half, s}
                                         : TangentPoint{half, s};
      const RaDec p = RaDecOf(FromTangentPlane(field.plane, t));
      least_ra = std::min(least_ra, Wrapped(p.ra - centre.ra));
      most_ra = std::max(most_ra, Wrapped(p.ra - centre.ra));
      least_dec = std::min(least_dec, p.dec);
      most_dec = std::max(most_dec, p.dec);
    }
  for (const double pole : {90.0, -90.0}) {
    const std::optional<Point> p = frame.At(field, SkyDirection(0, pole));
    if (p && frame.Inside(*p)) {
      least_ra = -180;
      most_ra = 180;
      (pole > 0 ? most_dec : least_dec) = pole;
    }
  }

  GridLines grid;
  const double dec_step = GridStep(most_dec - least_dec, {1.0 / 60, 2.0 / 60, 5.0 / 60, 10.0 / 60, 15.0 / 60, 20.0 / 60,
                                                          0.5, 1, 2, 5, 10, 15, 20, 30});
  const double ra_step = GridStep(most_ra - least_ra, {0.25, 0.5, 1.25, 2.5, 3.75, 5, 7.5, 15, 30, 45, 60, 90});
  for (double dec = std::ceil(least_dec / dec_step) * dec_step; dec <= most_dec; dec += dec_step) {
    if (std::abs(dec) > 89.999) continue;
    std::vector<Vector3> directions;
    for (int i = 0; i <= kGridSamples; ++i)
      directions.push_back(SkyDirection(centre.ra + least_ra + (most_ra - least_ra) * i / kGridSamples, dec));
    for (const std::vector<Point>& run : Runs(field, frame, directions)) {
      grid.lines.push_back(run);
      const std::optional<Point> left = Crossing(run, frame.left, true, frame);
      if (left) grid.labels.push_back({{left->x - 4, left->y + 4}, "end", DecLabel(dec, dec_step)});
    }
  }
  const bool all_round = most_ra - least_ra >= 359.9;
  for (double k = std::ceil((centre.ra + least_ra) / ra_step); k * ra_step <= centre.ra + most_ra; ++k) {
    const double ra = k * ra_step;
    if (all_round && k * ra_step >= centre.ra + most_ra - 1e-9) break;
    std::vector<Vector3> directions;
    for (int i = 0; i <= kGridSamples; ++i)
      directions.push_back(
          SkyDirection(ra, std::clamp(least_dec + (most_dec - least_dec) * i / kGridSamples, -89.999, 89.999)));
    const double ra_of_day = ra - 360 * std::floor(ra / 360);
    for (const std::vector<Point>& run : Runs(field, frame, directions)) {
      grid.lines.push_back(run);
      const std::optional<Point> bottom = Crossing(run, frame.top + frame.size, false, frame);
      if (bottom) grid.labels.push_back({{bottom->x, bottom->y + 15}, "middle", RaLabel(ra_of_day, ra_step)});
    }
  }
  return grid;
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
                 std::vector<Label>& labels) {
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
      const Label label = LabelBeside(*p, side, reach + 3, object->names.front());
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
                LabelSpace& space, std::vector<Label>& labels) {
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
      const Label label = LabelBeside(*at[i], side, kCometMarkRadius + 4, DateLabel(chart.track[i].mjd, with_year));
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

void DrawLabels(const std::vector<Label>& labels, SvgWriter& svg) {
  svg.Open("g", {{"class", "halo"}, {"fill", "#fff"}, {"stroke", "#fff"}, {"stroke-width", "3"}});
  for (const Label& label : labels) svg.Add(Text(label.at, label.anchor, label.text));
  svg.Close();
  svg.Open("g", {{"class", "labels"}, {"fill", "#000"}});
  for (const Label& label : labels) svg.Add(Text(label.at, label.anchor, label.text));
  svg.Close();
}

std::string WidthText(double degrees) {
  if (degrees >= 1) return TextOf(degrees, degrees == std::floor(degrees) ? 0 : 1) + "\u00b0";
  return TextOf(degrees * 60, 0) + "\u2032";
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

bool LabelSpace::Take(const LabelBox& box) {
  if (box.left < bounds_.left || box.right > bounds_.right || box.top < bounds_.top || box.bottom > bounds_.bottom)
    return false;
  for (const LabelBox& t : taken_)
    if (box.left < t.right && t.left < box.right && box.top < t.bottom && t.top < box.bottom) return false;
  taken_.push_back(box);
  return true;
}

TrackExtent ExtentOfTrack(const std::vector<TrackPoint>& track) {
  Vector3 sum{0, 0, 0};
  for (const TrackPoint& p : track) {
    const Vector3 d = SkyDirection(p.ra, p.dec);
    sum = {sum.x + d.x, sum.y + d.y, sum.z + d.z};
  }
  TrackExtent extent{Normalised(sum), 180};
  if (Length(sum) < 1e-6 * static_cast<double>(track.size()) || track.empty()) return extent;
  // The middle of the track's square on the plane at its centre becomes the
  // centre, until it no longer moves.
  for (int pass = 0; pass < 20; ++pass) {
    const TangentFrame plane = TangentFrameAt(extent.centre);
    double least_xi = INFINITY, most_xi = -INFINITY, least_eta = INFINITY, most_eta = -INFINITY;
    for (const TrackPoint& p : track) {
      const std::optional<TangentPoint> t = ToTangentPlane(plane, SkyDirection(p.ra, p.dec));
      if (!t) return {extent.centre, 180};
      least_xi = std::min(least_xi, t->xi);
      most_xi = std::max(most_xi, t->xi);
      least_eta = std::min(least_eta, t->eta);
      most_eta = std::max(most_eta, t->eta);
    }
    extent.width = 2 * std::atan(std::max(most_xi - least_xi, most_eta - least_eta) / 2) * kDegreesPerRadian;
    const TangentPoint middle{(least_xi + most_xi) / 2, (least_eta + most_eta) / 2};
    if (std::hypot(middle.xi, middle.eta) < 1e-10) break;
    extent.centre = FromTangentPlane(plane, middle);
  }
  return extent;
}

std::optional<ChartField> FieldOfTrack(const std::vector<TrackPoint>& track, std::optional<double> width) {
  const TrackExtent extent = ExtentOfTrack(track);
  if (extent.width >= 180) return std::nullopt;
  // Room for the dates beside the first and the last position.
  const double chosen = width ? *width : std::ceil(std::max(kLeastDefaultWidth, extent.width * 1.2 + 1));
  if (chosen > kMostFieldWidth) return std::nullopt;
  return ChartField{TangentFrameAt(extent.centre), chosen};
}

SkyCap CapOfField(const ChartField& field) {
  return {field.plane.centre, std::atan(std::sqrt(2.0) * std::tan(Radians(field.width / 2))) * kDegreesPerRadian};
}

std::optional<ChartFrame::Point> ChartFrame::At(const ChartField& field, const Vector3& direction) const {
  const std::optional<TangentPoint> t = ToTangentPlane(field.plane, direction);
  if (!t) return std::nullopt;
  // East to the left.
  return Point{left + size / 2 - t->xi * scale, top + size / 2 - t->eta * scale};
}

ChartFrame FrameOfChart(const ChartField& field) {
  return {kFrameLeft, kFrameTop, kFrameSize, kFrameSize / (2 * std::tan(Radians(field.width / 2)))};
}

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
                 {"font-size", SvgNumber(kFontSize)}});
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
                   TextOf(chart.limit, 1) + " \u00b7 RA/Dec 2000.0 \u00b7 north up, east left"));

  const GridLines grid = Grid(chart.field, frame);
  svg.Open("g", {{"clip-path", "url(#field)"}});
  svg.Open("g", {{"class", "grid"}, {"fill", "none"}, {"stroke", "#aaa"}, {"stroke-width", "0.5"}});
  for (const std::vector<Point>& line : grid.lines) svg.Add(SvgElement("polyline", {{"points", PointsText(line)}}));
  svg.Close();
  // The comet's dates take their places before the objects' names.
  LabelSpace space({frame.left, frame.top, frame.left + frame.size, frame.top + frame.size});
  std::vector<Label> labels;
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
  std::vector<Label> grid_labels;
  for (const Label& label : grid.labels)
    if (margin.Take(BoxOf(label))) grid_labels.push_back(label);
  DrawLabels(grid_labels, svg);
  DrawLegend(chart, frame, svg);
  return svg;
}
