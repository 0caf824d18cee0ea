#include "analysis/light_curve_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string>

#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "ephemeris/position.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"

namespace {

struct Tick {
  double at;
  std::string label;
};

constexpr int kMostTicks = 7;
constexpr int kMostMagnitudeTicks = 10;

// Ticks of whole days, months or years across [from, to] (MJD): the finest
// unit that gives at most kMostTicks of them.
std::vector<Tick> DateTicks(double from, double to) {
  const double span = to - from;
  std::vector<Tick> ticks;
  for (const int days : {1, 2, 5, 10}) {
    if (span / days > kMostTicks) continue;
    for (double mjd = std::ceil(from); mjd <= to; ++mjd) {
      const CalendarDate date = DateFromMjd(mjd);
      // Ticks on the same days of every month, none on the 31st but the first.
      if ((date.day - 1) % days == 0 && (days == 1 || date.day + days <= 31))
        ticks.push_back({mjd, IsoDate({date.day, date.month, date.year, 0})});
    }
    return ticks;
  }
  const CalendarDate first = DateFromMjd(from);
  for (const int months : {1, 2, 3, 6}) {
    if (span / (30.44 * months) > kMostTicks) continue;
    for (int month = first.year * 12 + first.month - 1;; ++month) {
      const auto year = static_cast<std::int16_t>(month / 12);
      const auto of_year = static_cast<std::int16_t>(month % 12 + 1);
      const double mjd = MjdFromDate(1, of_year, year, 0);
      if (mjd > to) break;
      if (mjd >= from && (of_year - 1) % months == 0)
        ticks.push_back({mjd, ZeroPadded(year, 4) + "-" + ZeroPadded(of_year, 2)});
    }
    return ticks;
  }
  for (const int years : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000}) {
    if (span / (365.25 * years) > kMostTicks) continue;
    for (int year = (first.year / years) * years;; year += years) {
      const double mjd = MjdFromDate(1, 1, static_cast<std::int16_t>(year), 0);
      if (mjd > to) break;
      if (mjd >= from) ticks.push_back({mjd, ZeroPadded(year, 4)});
    }
    break;
  }
  return ticks;
}

// Ticks on whole multiples of the finest of `steps` that gives at most
// `most` of them across [low, high].
std::vector<Tick> NumberTicks(double low, double high, std::initializer_list<double> steps, int most) {
  std::vector<Tick> ticks;
  for (const double step : steps) {
    if ((high - low) / step > most) continue;
    const int decimals = step < 0.1 ? 2 : step < 1 ? 1 : 0;
    for (double k = std::ceil(low / step); k * step <= high; ++k)
      ticks.push_back({k * step, CsvNumber(k * step, decimals)});
    break;
  }
  return ticks;
}

// One panel: the box it draws in, and the values its edges stand for.
struct Frame {
  double left, right, top, bottom;
  double low, high;            // of the quantity along the bottom
  double brightest, faintest;  // magnitudes at the top and the bottom
  double X(double x) const { return left + (x - low) / (high - low) * (right - left); }
  // Bright at the top; a curve far outside is held just beyond the frame,
  // where the clipping hides it.
  double Y(double m) const {
    return std::clamp(top + (m - brightest) / (faintest - brightest) * (bottom - top), top - 5, bottom + 5);
  }
};

// A law drawn across a panel: magnitudes at values of the bottom quantity.
struct CurvePoint {
  double x, m;
};
using Curve = std::vector<CurvePoint>;

// The magnitudes of a frame: those of the points, widened for the curves by
// no more than two magnitudes either way, so that a curve that runs off to a
// close approach does not squeeze the points together.
void SpanMagnitudes(Frame& frame, const std::vector<double>& points, const std::vector<Curve>& curves) {
  double brightest = INFINITY, faintest = -INFINITY;
  for (const double m : points) {
    brightest = std::min(brightest, m);
    faintest = std::max(faintest, m);
  }
  const double low = brightest - 2, high = faintest + 2;
  for (const Curve& curve : curves)
    for (const CurvePoint& c : curve) {
      brightest = std::min(brightest, std::max(c.m, low));
      faintest = std::max(faintest, std::min(c.m, high));
    }
  const double margin = std::max(0.25, (faintest - brightest) * 0.05);
  frame.brightest = brightest - margin;
  frame.faintest = faintest + margin;
}

SvgAttributes Joined(SvgAttributes first, const SvgAttributes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The stored law a broad pale band, the fitted ones thin over it: where
// they meet, the fitted line runs inside the band and both stay in sight.
const SvgAttributes kLawStyle = {
    {"class", "law"}, {"stroke", "#a9c8ec"}, {"stroke-width", "7"}, {"stroke-linecap", "round"}};

// The law after perihelion dashed as well, so that the two tell apart
// where they cross and in print.
SvgAttributes FitStyle(const FittedLaw& law) {
  switch (law.part) {
    case CurvePart::kBeforePerihelion:
      return {{"class", "fit-before"}, {"stroke", "#c0392b"}, {"stroke-width", "2"}};
    case CurvePart::kAfterPerihelion:
      return {{"class", "fit-after"}, {"stroke", "#5b2c83"}, {"stroke-width", "2"}, {"stroke-dasharray", "9 3"}};
    case CurvePart::kWhole:
      break;
  }
  return {{"class", "fit"}, {"stroke", "#c0392b"}, {"stroke-width", "2"}};
}

SvgMarkup Polyline(const Frame& frame, const Curve& curve, const SvgAttributes& style) {
  std::string points;
  for (const CurvePoint& c : curve) {
    if (!points.empty()) points += ' ';
    points += SvgNumber(frame.X(c.x));
    points += ',';
    points += SvgNumber(frame.Y(c.m));
  }
  return SvgElement("polyline", Joined(style, {{"fill", "none"}, {"points", points}}));
}

SvgMarkup Segment(double x1, double y1, double x2, double y2, const SvgAttributes& style) {
  return SvgElement(
      "line",
      Joined(style, {{"x1", SvgNumber(x1)}, {"y1", SvgNumber(y1)}, {"x2", SvgNumber(x2)}, {"y2", SvgNumber(y2)}}));
}

SvgMarkup TextAt(double x, double y, std::string_view anchor, std::string_view text,
                 const SvgAttributes& attributes = {}) {
  return SvgElement(
      "text", Joined({{"x", SvgNumber(x)}, {"y", SvgNumber(y)}, {"text-anchor", std::string(anchor)}}, attributes),
      SvgText(text));
}

// The outline through `corners`: "M1,2 L3,4 L5,6 Z".
std::string ClosedPath(std::initializer_list<std::array<double, 2>> corners) {
  std::string path;
  for (const auto& [x, y] : corners) {
    path += path.empty() ? "M" : " L";
    path += SvgNumber(x);
    path += ',';
    path += SvgNumber(y);
  }
  path += " Z";
  return path;
}

// --- Marks by observer ----------------------------------------------------------------

enum class MarkShape { kCircle, kSquare, kDiamond };

struct MarkStyle {
  MarkShape shape;
  std::string colour;
};

// The most frequent observers' marks, in colours that readers with a
// colour vision deficiency tell apart as well; the rest share the last.
constexpr int kMarkedObservers = 6;
const std::array<MarkStyle, kMarkedObservers + 1> kMarkStyles = {{{MarkShape::kCircle, "#000000"},
                                                                  {MarkShape::kSquare, "#0072b2"},
                                                                  {MarkShape::kDiamond, "#e69f00"},
                                                                  {MarkShape::kCircle, "#009e73"},
                                                                  {MarkShape::kSquare, "#cc79a7"},
                                                                  {MarkShape::kDiamond, "#56b4e9"},
                                                                  {MarkShape::kCircle, "#999999"}}};

struct ObserverMarks {
  std::map<std::string, std::size_t> style_of;              // observer code -> index into kMarkStyles
  std::vector<std::pair<std::string, std::size_t>> marked;  // code and count, most frequent first
  std::size_t other_observers = 0, other_points = 0;

  const MarkStyle& Of(const std::string& observer) const {
    const auto at = style_of.find(observer);
    return kMarkStyles[at == style_of.end() ? kMarkedObservers : at->second];
  }
};

ObserverMarks MarksByObserver(const std::vector<LightCurvePoint>& points) {
  std::map<std::string, std::size_t> counts;
  for (const LightCurvePoint& o : points) ++counts[o.observer];
  std::vector<std::pair<std::string, std::size_t>> ranked(counts.begin(), counts.end());
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  ObserverMarks marks;
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    if (i < kMarkedObservers) {
      marks.style_of[ranked[i].first] = i;
      marks.marked.push_back(ranked[i]);
    } else {
      ++marks.other_observers;
      marks.other_points += ranked[i].second;
    }
  }
  return marks;
}

// The shape of a mark at (x, y), filled or open, after the attributes of
// `head`.
SvgMarkup Symbol(const MarkStyle& style, bool filled, double x, double y, const SvgAttributes& head,
                 const SvgMarkup& content) {
  SvgAttributes attributes;
  attributes.reserve(head.size() + 6);
  attributes.insert(attributes.end(), head.begin(), head.end());
  attributes.push_back({"fill", filled ? style.colour : "#fff"});
  attributes.push_back({"stroke", style.colour});
  switch (style.shape) {
    case MarkShape::kSquare:
      attributes.insert(attributes.end(),
                        {{"x", SvgNumber(x - 3.2)}, {"y", SvgNumber(y - 3.2)}, {"width", "6.4"}, {"height", "6.4"}});
      return SvgElement("rect", attributes, content);
    case MarkShape::kDiamond:
      attributes.push_back({"d", ClosedPath({{x, y - 4.5}, {x + 4.5, y}, {x, y + 4.5}, {x - 4.5, y}})});
      return SvgElement("path", attributes, content);
    case MarkShape::kCircle:
      break;
  }
  attributes.insert(attributes.end(), {{"cx", SvgNumber(x)}, {"cy", SvgNumber(y)}, {"r", "3.5"}});
  return SvgElement("circle", attributes, content);
}

// A triangle pointing to the fainter side, for "not seen, fainter than".
SvgMarkup Limit(const MarkStyle& style, double x, double y, const SvgAttributes& head, const SvgMarkup& content) {
  return SvgElement("path",
                    Joined(head, {{"fill", "none"},
                                  {"stroke", style.colour},
                                  {"d", ClosedPath({{x - 5, y - 3}, {x + 5, y - 3}, {x, y + 5}})}}),
                    content);
}

std::string Kind(const LightCurvePoint& o) { return o.upper_limit ? "limit" : o.uncertain ? "uncertain" : "seen"; }

// What an observation's marks tell when the pointer rests on them:
// "2024-10-12 17:50 UT: 2.9 (DEM01, method S)".
SvgMarkup Tip(const LightCurvePoint& o) {
  std::string tip = IsoDateAndTime(o.mjd);
  tip += " UT: ";
  tip += Cp437ToUtf8(o.brightness);
  if (!o.observer.empty() || o.method != ' ') {
    tip += " (";
    tip += Cp437ToUtf8(o.observer);
    if (!o.observer.empty() && o.method != ' ') tip += ", ";
    if (o.method != ' ') {
      tip += "method ";
      tip += o.method;
    }
    tip += ')';
  }
  return SvgTitle(tip);
}

// The mark of an observation in the observer's style: filled seen, open
// uncertain, a triangle not seen; with `head` first among its attributes.
SvgMarkup Mark(const LightCurvePoint& o, const MarkStyle& style, double x, double y, const SvgAttributes& head,
               const SvgMarkup& tip) {
  if (o.upper_limit) return Limit(style, x, y, head, tip);
  return Symbol(style, !o.uncertain, x, y, head, tip);
}

// --- Panels ---------------------------------------------------------------------------

// The grid, the box and the labels of a panel.
void DrawAxes(SvgWriter& svg, const Frame& f, const std::vector<Tick>& x_ticks, std::string_view x_title,
              std::string_view y_title) {
  const std::vector<Tick> magnitude_ticks =
      NumberTicks(f.brightest, f.faintest, {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0}, kMostMagnitudeTicks);
  svg.Open("g", {{"stroke", "#ddd"}, {"stroke-width", "1"}});
  for (const Tick& t : x_ticks) svg.Add(Segment(f.X(t.at), f.top, f.X(t.at), f.bottom, {}));
  for (const Tick& t : magnitude_ticks) svg.Add(Segment(f.left, f.Y(t.at), f.right, f.Y(t.at), {}));
  svg.Close();
  svg.Add(SvgElement("rect", {{"x", SvgNumber(f.left)},
                              {"y", SvgNumber(f.top)},
                              {"width", SvgNumber(f.right - f.left)},
                              {"height", SvgNumber(f.bottom - f.top)},
                              {"fill", "none"},
                              {"stroke", "#000"}}));
  for (const Tick& t : x_ticks) svg.Add(TextAt(f.X(t.at), f.bottom + 18, "middle", t.label));
  for (const Tick& t : magnitude_ticks) svg.Add(TextAt(f.left - 8, f.Y(t.at) + 4, "end", t.label));
  svg.Add(TextAt((f.left + f.right) / 2, f.bottom + 36, "middle", x_title));
  const std::string middle = SvgNumber((f.top + f.bottom) / 2);
  svg.Add(SvgElement(
      "text", {{"x", "24"}, {"y", middle}, {"text-anchor", "middle"}, {"transform", "rotate(-90 24 " + middle + ")"}},
      SvgText(y_title)));
}

SvgMarkup ClipPath(std::string_view id, const Frame& f) {
  return SvgElement("clipPath", {{"id", std::string(id)}},
                    SvgElement("rect", {{"x", SvgNumber(f.left)},
                                        {"y", SvgNumber(f.top)},
                                        {"width", SvgNumber(f.right - f.left)},
                                        {"height", SvgNumber(f.bottom - f.top)}}));
}

// The laws against time: the stored one at every sample, each fitted one
// over its own part, perihelion among the samples so that the parts meet.
struct TimeCurves {
  Curve law;
  std::vector<Curve> fitted;  // one for each law of the analysis; empty when it was not fitted
};

constexpr int kCurveSamples = 240;

TimeCurves SampleTimeCurves(const LightCurveAnalysis& analysis, const OrbitSetup& orbit, double from, double to,
                            TextSink message) {
  std::vector<double> instants;
  for (int i = 0; i <= kCurveSamples; ++i) instants.push_back(from + (to - from) * i / kCurveSamples);
  if (analysis.laws.size() > 1 && analysis.perihelion > from && analysis.perihelion < to) {
    instants.push_back(analysis.perihelion);
    std::sort(instants.begin(), instants.end());
  }
  TimeCurves curves;
  curves.fitted.resize(analysis.laws.size());
  for (const double mjd : instants) {
    const CometPosition p = CometPositionAt(orbit, CenturiesFromMjd(mjd), CenturiesFromEquinox(2000), message);
    if (!std::isfinite(p.magnitude)) continue;
    curves.law.push_back({mjd, p.magnitude});
    for (std::size_t i = 0; i < analysis.laws.size(); ++i) {
      const FittedLaw& law = analysis.laws[i];
      const double m = law.fit ? FittedMagnitude(*law.fit, p) : NAN;
      if (std::isfinite(m) && mjd >= law.from_mjd && mjd <= law.to_mjd) curves.fitted[i].push_back({mjd, m});
    }
  }
  return curves;
}

// A law as a straight line across the reduced panel, m - 5 log delta =
// M0 + N 2.5 log r, between the panel's two edges.
Curve ReducedLine(double m0, double n, const Frame& f) {
  Curve line;
  for (const double log_r : {f.low, f.high}) line.push_back({log_r, m0 + n * SunDistanceTerm(std::pow(10.0, log_r))});
  return line;
}

// --- The legend -----------------------------------------------------------------------

constexpr double kLegendRow = 22;
constexpr std::size_t kObserversPerRow = 4;

std::string ObserverLabel(const std::string& code) { return code.empty() ? "no code" : Cp437ToUtf8(code); }

// Appended piece by piece, which g++ 12 -O3 does not take for an
// overlapping copy as it does a chain of +.
std::string FittedLawLabel(const FittedLaw& law) {
  std::string label = "Fitted";
  if (law.part != CurvePart::kWhole) {
    label += ' ';
    label += PartWords(law.part);
  }
  label += ": ";
  if (!law.fit) return label + "no observation seen, nothing fitted";
  label += LawWords(*law.fit);
  label += " (";
  label += Plural(law.fit->fitted, "observation", "observations");
  label += ')';
  return label;
}

std::size_t LegendRows(const LightCurveAnalysis& analysis, const ObserverMarks& marks) {
  const std::size_t entries = marks.marked.size() + (marks.other_observers > 0 ? 1 : 0);
  return 1 + analysis.laws.size() + (entries + kObserversPerRow - 1) / kObserversPerRow + 1;
}

// The legend, below the panels where it hides no point: the laws with their
// errors, the observers' marks, and what the marks mean.
void DrawLegend(SvgWriter& svg, double top, const CometRecord& comet, const LightCurveAnalysis& analysis,
                const ObserverMarks& marks) {
  double row = top;
  // A law's line beside its words; none for a part where nothing was fitted.
  const auto law_row = [&](bool drawn, const SvgAttributes& style, const std::string& label) {
    if (drawn) svg.Add(Segment(84, row - 4, 106, row - 4, style));
    svg.Add(TextAt(118, row, "start", label));
    row += kLegendRow;
  };
  law_row(true, kLawStyle,
          "Law of the elements: M0 = " + FormatReal(comet.magnitude_m0, 0, 2) +
              ", N = " + FormatReal(comet.magnitude_n, 0, 2));
  for (const FittedLaw& law : analysis.laws) law_row(law.fit.has_value(), FitStyle(law), FittedLawLabel(law));

  std::vector<std::pair<const MarkStyle*, std::string>> entries;
  for (const auto& [code, count] : marks.marked)
    entries.emplace_back(&marks.Of(code), ObserverLabel(code) + ": " + std::to_string(count));
  if (marks.other_observers > 0)
    entries.emplace_back(
        &kMarkStyles[kMarkedObservers],
        Plural(marks.other_observers, "other observer", "other observers") + ": " + std::to_string(marks.other_points));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double x = 80 + static_cast<double>(i % kObserversPerRow) * 175;
    if (i > 0 && i % kObserversPerRow == 0) row += kLegendRow;
    svg.Add(Symbol(*entries[i].first, true, x + 15, row - 4, {}, {}));
    svg.Add(TextAt(x + 28, row, "start", entries[i].second));
  }
  if (!entries.empty()) row += kLegendRow;

  const MarkStyle& black = kMarkStyles[0];
  svg.Add(Symbol(black, true, 95, row - 4, {}, {}));
  svg.Add(TextAt(118, row, "start", "observation"));
  svg.Add(Symbol(black, false, 305, row - 4, {}, {}));
  svg.Add(TextAt(318, row, "start", "uncertain ( : )"));
  svg.Add(Limit(black, 455, row - 4, {}, {}));
  svg.Add(TextAt(478, row, "start", "not seen, fainter than ( [ ), not fitted"));
}

}  // namespace

SvgWriter LightCurvePicture(const CometRecord& comet, const LightCurveAnalysis& analysis, const OrbitSetup& orbit,
                            TextSink message) {
  const std::vector<LightCurvePoint>& points = analysis.points;
  const ObserverMarks marks = MarksByObserver(points);

  // Above: magnitude against time.
  double from = points.front().mjd, to = points.back().mjd;
  const double margin = std::max(1.0, (to - from) * 0.04);
  from -= margin;
  to += margin;
  const double selection_line = analysis.selection.empty() ? 0 : 16;
  Frame time{80, 780, 66 + selection_line, 356 + selection_line, from, to, 0, 0};
  const TimeCurves time_curves = SampleTimeCurves(analysis, orbit, from, to, message);
  std::vector<double> magnitudes, reduced;
  for (const LightCurvePoint& o : points) {
    magnitudes.push_back(o.magnitude);
    reduced.push_back(o.reduced);
  }
  std::vector<Curve> all_time_curves = time_curves.fitted;
  all_time_curves.push_back(time_curves.law);
  SpanMagnitudes(time, magnitudes, all_time_curves);

  // Below: the reduced magnitude against log r.
  double least_log_r = INFINITY, most_log_r = -INFINITY;
  for (const LightCurvePoint& o : points) {
    least_log_r = std::min(least_log_r, std::log10(o.position.sun_distance));
    most_log_r = std::max(most_log_r, std::log10(o.position.sun_distance));
  }
  const double log_r_margin = std::max(0.01, (most_log_r - least_log_r) * 0.04);
  Frame reduced_frame{
      80, 780, time.bottom + 84, time.bottom + 334, least_log_r - log_r_margin, most_log_r + log_r_margin, 0, 0};
  const Curve reduced_law = ReducedLine(orbit.m0, orbit.n, reduced_frame);
  std::vector<Curve> reduced_lines;
  for (const FittedLaw& law : analysis.laws)
    reduced_lines.push_back(law.fit ? ReducedLine(law.fit->m0, law.fit->n, reduced_frame) : Curve{});
  std::vector<Curve> all_reduced_lines = reduced_lines;
  all_reduced_lines.push_back(reduced_law);
  SpanMagnitudes(reduced_frame, reduced, all_reduced_lines);

  const double legend_top = reduced_frame.bottom + 70;
  const double height = legend_top + static_cast<double>(LegendRows(analysis, marks) - 1) * kLegendRow + 24;
  const std::string width_text = "820", height_text = SvgNumber(height);

  const std::string name = Utf8Trimmed(comet.comet_name);
  const std::string designation = Utf8Trimmed(comet.provisional_designation);
  std::string title = "Light curve of ";
  title += name;
  if (!designation.empty()) {
    if (!name.empty()) title += ' ';
    title += '(';
    title += designation;
    title += ')';
  }
  SvgWriter svg({{"width", width_text},
                 {"height", height_text},
                 {"viewBox", "0 0 " + width_text + " " + height_text},
                 {"font-family", "DejaVu Sans, Helvetica, Arial, sans-serif"},
                 {"font-size", "12"}});
  svg.Add(SvgTitle(title));
  svg.Add(SvgElement("defs", {}, ClipPath("frame", time) + ClipPath("reduced-frame", reduced_frame)));
  svg.Add(SvgElement("rect", {{"width", width_text}, {"height", height_text}, {"fill", "#fff"}}));
  svg.Add(TextAt(430, 28, "middle", title, {{"font-size", "18"}, {"font-weight", "bold"}}));
  const std::string counted =
      analysis.selection.empty()
          ? Plural(points.size(), "observation", "observations")
          : std::to_string(points.size()) + " of " + Plural(analysis.comet_points, "observation", "observations");
  svg.Add(TextAt(430, 46, "middle", counted + "; m = M0 + 5 log \u0394 + 2.5 N log r", {{"fill", "#555"}}));
  if (!analysis.selection.empty())
    svg.Add(TextAt(430, 62, "middle", "Selected: " + analysis.selection, {{"fill", "#555"}}));

  DrawAxes(svg, time, DateTicks(from, to), "Date (UT)", "Total magnitude");
  if (analysis.perihelion > from && analysis.perihelion < to) {
    const double x = time.X(analysis.perihelion);
    const bool right_half = x > (time.left + time.right) / 2;
    svg.Add(Segment(x, time.top, x, time.bottom,
                    {{"class", "perihelion"}, {"stroke", "#666"}, {"stroke-width", "1"}, {"stroke-dasharray", "2 3"}}));
    // At the foot of the line, where the comet is bright and no point stands.
    svg.Add(TextAt(right_half ? x - 4 : x + 4, time.bottom - 8, right_half ? "end" : "start",
                   "perihelion " + IsoDate(DateFromMjd(analysis.perihelion)), {{"fill", "#555"}}));
  }
  svg.Open("g", {{"clip-path", "url(#frame)"}});
  svg.Add(Polyline(time, time_curves.law, kLawStyle));
  for (std::size_t i = 0; i < analysis.laws.size(); ++i)
    if (!time_curves.fitted[i].empty()) svg.Add(Polyline(time, time_curves.fitted[i], FitStyle(analysis.laws[i])));
  svg.Close();
  std::vector<SvgMarkup> tips;
  tips.reserve(points.size());
  for (const LightCurvePoint& o : points) tips.push_back(Tip(o));
  svg.Open("g", {{"class", "observations"}, {"stroke-width", "1.2"}});
  for (std::size_t i = 0; i < points.size(); ++i) {
    const LightCurvePoint& o = points[i];
    svg.Add(Mark(o, marks.Of(o.observer), time.X(o.mjd), time.Y(o.magnitude), {{"class", Kind(o)}}, tips[i]));
  }
  svg.Close();

  std::vector<Tick> log_r_ticks =
      NumberTicks(reduced_frame.low, reduced_frame.high, {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0}, kMostTicks);
  svg.Add(TextAt(430, reduced_frame.top - 10, "middle",
                 "Reduced magnitude against log r, where a law m - 5 log \u0394 = M0 + 2.5 N log r is a straight line",
                 {{"fill", "#555"}}));
  DrawAxes(svg, reduced_frame, log_r_ticks, "log r  (r: distance from the Sun in AU)", "m - 5 log \u0394");
  svg.Open("g", {{"clip-path", "url(#reduced-frame)"}});
  const auto straight = [&](const Curve& line, const SvgAttributes& style) {
    svg.Add(Segment(reduced_frame.X(line[0].x), reduced_frame.Y(line[0].m), reduced_frame.X(line[1].x),
                    reduced_frame.Y(line[1].m), style));
  };
  straight(reduced_law, kLawStyle);
  for (std::size_t i = 0; i < analysis.laws.size(); ++i)
    if (!reduced_lines[i].empty()) straight(reduced_lines[i], FitStyle(analysis.laws[i]));
  svg.Close();
  svg.Open("g", {{"class", "reduced-observations"}, {"stroke-width", "1.2"}});
  for (std::size_t i = 0; i < points.size(); ++i) {
    const LightCurvePoint& o = points[i];
    svg.Add(Mark(o, marks.Of(o.observer), reduced_frame.X(std::log10(o.position.sun_distance)),
                 reduced_frame.Y(o.reduced), {}, tips[i]));
  }
  svg.Close();

  DrawLegend(svg, legend_top, comet, analysis, marks);
  return svg;
}
