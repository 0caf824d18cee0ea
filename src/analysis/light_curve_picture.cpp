#include "analysis/light_curve_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "astro/calendar.h"
#include "astro/calendar_text.h"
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

std::vector<Tick> MagnitudeTicks(double brightest, double faintest) {
  std::vector<Tick> ticks;
  for (const double step : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0}) {
    if ((faintest - brightest) / step > kMostMagnitudeTicks) continue;
    for (double k = std::ceil(brightest / step); k * step <= faintest; ++k)
      ticks.push_back({k * step, CsvNumber(k * step, step < 1 ? 1 : 0)});
    break;
  }
  return ticks;
}

struct Frame {
  double left = 80, right = 780, top = 60, bottom = 430;
  double first_mjd, last_mjd;
  double brightest, faintest;
  double X(double mjd) const { return left + (mjd - first_mjd) / (last_mjd - first_mjd) * (right - left); }
  // Bright at the top; a curve far outside is held just beyond the frame,
  // where the clipping hides it.
  double Y(double m) const {
    return std::clamp(top + (m - brightest) / (faintest - brightest) * (bottom - top), top - 5, bottom + 5);
  }
};

constexpr int kCurveSamples = 240;

struct Curves {
  std::vector<double> mjd, law, fitted;
};

Curves SampleCurves(const OrbitSetup& orbit, const LawFit& fit, double from, double to, TextSink message) {
  Curves curves;
  for (int i = 0; i <= kCurveSamples; ++i) {
    const double mjd = from + (to - from) * i / kCurveSamples;
    const CometPosition p = CometPositionAt(orbit, CenturiesFromMjd(mjd), CenturiesFromEquinox(2000), message);
    if (!std::isfinite(p.magnitude) || !std::isfinite(FittedMagnitude(fit, p))) continue;
    curves.mjd.push_back(mjd);
    curves.law.push_back(p.magnitude);
    curves.fitted.push_back(FittedMagnitude(fit, p));
  }
  return curves;
}

// The frame around the observations, widened for the curves by no more
// than two magnitudes either way, so that a curve that runs off to a close
// approach does not squeeze the points together.
Frame FrameFor(const std::vector<LightCurvePoint>& points, const Curves& curves, double from, double to) {
  Frame frame;
  frame.first_mjd = from;
  frame.last_mjd = to;
  double brightest = INFINITY, faintest = -INFINITY;
  for (const LightCurvePoint& o : points) {
    brightest = std::min(brightest, o.magnitude);
    faintest = std::max(faintest, o.magnitude);
  }
  const double low = brightest - 2, high = faintest + 2;
  for (const std::vector<double>* curve : {&curves.law, &curves.fitted})
    for (const double m : *curve) {
      brightest = std::min(brightest, std::max(m, low));
      faintest = std::max(faintest, std::min(m, high));
    }
  const double margin = std::max(0.25, (faintest - brightest) * 0.05);
  frame.brightest = brightest - margin;
  frame.faintest = faintest + margin;
  return frame;
}

SvgAttributes Joined(SvgAttributes first, const SvgAttributes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

const SvgAttributes kLawStyle = {
    {"class", "law"}, {"stroke", "#1f5fbf"}, {"stroke-width", "1.6"}, {"stroke-dasharray", "7 4"}};
const SvgAttributes kFitStyle = {{"class", "fit"}, {"stroke", "#c0392b"}, {"stroke-width", "2"}};

SvgMarkup Polyline(const Frame& frame, const Curves& curves, const std::vector<double>& magnitudes,
                   const SvgAttributes& style) {
  std::string points;
  for (std::size_t i = 0; i < magnitudes.size(); ++i) {
    if (i > 0) points += ' ';
    points += SvgNumber(frame.X(curves.mjd[i]));
    points += ',';
    points += SvgNumber(frame.Y(magnitudes[i]));
  }
  return SvgElement("polyline", Joined(style, {{"fill", "none"}, {"points", points}}));
}

SvgMarkup TextAt(double x, double y, std::string_view anchor, std::string_view text,
                 const SvgAttributes& attributes = {}) {
  return SvgElement(
      "text", Joined({{"x", SvgNumber(x)}, {"y", SvgNumber(y)}, {"text-anchor", std::string(anchor)}}, attributes),
      SvgText(text));
}

// The outline through `corners` (x and y each): "M1,2 L3,4 L5,6 Z".
std::string ClosedPath(std::initializer_list<std::array<std::string, 2>> corners) {
  std::string path;
  for (const auto& [x, y] : corners) {
    path += path.empty() ? "M" : " L";
    path += x;
    path += ',';
    path += y;
  }
  path += " Z";
  return path;
}

// The mark of an observation: a dot seen, a ring uncertain, a triangle
// pointing to the fainter side for "not seen, fainter than".
SvgMarkup Mark(const LightCurvePoint& o, double x, double y) {
  const SvgMarkup tip = SvgTitle(IsoDateAndTime(o.mjd) + " UT: " + Cp437ToUtf8(o.brightness));
  if (o.upper_limit)
    return SvgElement("path",
                      {{"class", "limit"},
                       {"fill", "none"},
                       {"d", ClosedPath({{SvgNumber(x - 5), SvgNumber(y - 3)},
                                         {SvgNumber(x + 5), SvgNumber(y - 3)},
                                         {SvgNumber(x), SvgNumber(y + 5)}})}},
                      tip);
  return SvgElement("circle",
                    {{"class", o.uncertain ? "uncertain" : "seen"},
                     {"fill", o.uncertain ? "#fff" : "#000"},
                     {"cx", SvgNumber(x)},
                     {"cy", SvgNumber(y)},
                     {"r", "3.5"}},
                    tip);
}

// The grid, the frame and the labels of both axes.
void DrawAxes(SvgWriter& svg, const Frame& f, double from, double to) {
  const std::vector<Tick> date_ticks = DateTicks(from, to);
  const std::vector<Tick> magnitude_ticks = MagnitudeTicks(f.brightest, f.faintest);
  svg.Open("g", {{"stroke", "#ddd"}, {"stroke-width", "1"}});
  for (const Tick& t : date_ticks)
    svg.Add(SvgElement("line", {{"x1", SvgNumber(f.X(t.at))},
                                {"y1", SvgNumber(f.top)},
                                {"x2", SvgNumber(f.X(t.at))},
                                {"y2", SvgNumber(f.bottom)}}));
  for (const Tick& t : magnitude_ticks)
    svg.Add(SvgElement("line", {{"x1", SvgNumber(f.left)},
                                {"y1", SvgNumber(f.Y(t.at))},
                                {"x2", SvgNumber(f.right)},
                                {"y2", SvgNumber(f.Y(t.at))}}));
  svg.Close();
  svg.Add(SvgElement("rect", {{"x", SvgNumber(f.left)},
                              {"y", SvgNumber(f.top)},
                              {"width", SvgNumber(f.right - f.left)},
                              {"height", SvgNumber(f.bottom - f.top)},
                              {"fill", "none"},
                              {"stroke", "#000"}}));
  for (const Tick& t : date_ticks) svg.Add(TextAt(f.X(t.at), f.bottom + 18, "middle", t.label));
  for (const Tick& t : magnitude_ticks) svg.Add(TextAt(f.left - 8, f.Y(t.at) + 4, "end", t.label));
  svg.Add(TextAt(430, f.bottom + 40, "middle", "Date (UT)"));
  const std::string middle = SvgNumber((f.top + f.bottom) / 2);
  svg.Add(SvgElement(
      "text", {{"x", "24"}, {"y", middle}, {"text-anchor", "middle"}, {"transform", "rotate(-90 24 " + middle + ")"}},
      SvgText("Total magnitude")));
}

// The legend, below the frame where it hides no point.
void DrawLegend(SvgWriter& svg, const Frame& f, const CometRecord& comet, const LawFit& fit) {
  const double row1 = f.bottom + 72, row2 = f.bottom + 94;
  const std::string law_label = "Law of the elements: M0 = " + FormatReal(comet.magnitude_m0, 0, 2) +
                                ", N = " + FormatReal(comet.magnitude_n, 0, 2);
  const std::string fit_label = "Fitted: M0 = " + FormatReal(fit.m0, 0, 2) + ", N = " + FormatReal(fit.n, 0, 2) +
                                (fit.why_n_kept.empty() ? "" : " of the elements");
  const std::string line_y = SvgNumber(row1 - 4);
  svg.Add(SvgElement("line", Joined(kLawStyle, {{"x1", "80"}, {"y1", line_y}, {"x2", "110"}, {"y2", line_y}})));
  svg.Add(TextAt(118, row1, "start", law_label));
  svg.Add(SvgElement("line", Joined(kFitStyle, {{"x1", "440"}, {"y1", line_y}, {"x2", "470"}, {"y2", line_y}})));
  svg.Add(TextAt(478, row1, "start", fit_label));
  svg.Open("g", {{"stroke", "#000"}, {"stroke-width", "1.2"}});
  const std::string mark_y = SvgNumber(row2 - 4);
  svg.Add(SvgElement("circle", {{"fill", "#000"}, {"cx", "95"}, {"cy", mark_y}, {"r", "3.5"}}));
  svg.Add(SvgElement("circle", {{"fill", "#fff"}, {"cx", "305"}, {"cy", mark_y}, {"r", "3.5"}}));
  const std::string top = SvgNumber(row2 - 7);
  svg.Add(SvgElement(
      "path", {{"fill", "none"}, {"d", ClosedPath({{"450", top}, {"460", top}, {"455", SvgNumber(row2 + 1)}})}}));
  svg.Close();
  svg.Add(TextAt(118, row2, "start", "observation"));
  svg.Add(TextAt(318, row2, "start", "uncertain ( : )"));
  svg.Add(TextAt(478, row2, "start", "not seen, fainter than ( [ ), not fitted"));
}

}  // namespace

SvgWriter LightCurvePicture(const CometRecord& comet, const std::vector<LightCurvePoint>& points, const LawFit& fit,
                            const OrbitSetup& orbit, TextSink message) {
  double from = points.front().mjd, to = points.back().mjd;
  const double margin = std::max(1.0, (to - from) * 0.04);
  from -= margin;
  to += margin;
  const Curves curves = SampleCurves(orbit, fit, from, to, message);
  const Frame f = FrameFor(points, curves, from, to);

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
  SvgWriter svg({{"width", "820"},
                 {"height", "540"},
                 {"viewBox", "0 0 820 540"},
                 {"font-family", "DejaVu Sans, Helvetica, Arial, sans-serif"},
                 {"font-size", "12"}});
  svg.Add(SvgTitle(title));
  svg.Add(SvgElement("defs", {},
                     SvgElement("clipPath", {{"id", "frame"}},
                                SvgElement("rect", {{"x", SvgNumber(f.left)},
                                                    {"y", SvgNumber(f.top)},
                                                    {"width", SvgNumber(f.right - f.left)},
                                                    {"height", SvgNumber(f.bottom - f.top)}}))));
  svg.Add(SvgElement("rect", {{"width", "820"}, {"height", "540"}, {"fill", "#fff"}}));
  svg.Add(TextAt(430, 28, "middle", title, {{"font-size", "18"}, {"font-weight", "bold"}}));
  svg.Add(TextAt(430, 46, "middle",
                 Plural(points.size(), "observation", "observations") + "; m = M0 + 5 log \u0394 + 2.5 N log r",
                 {{"fill", "#555"}}));
  DrawAxes(svg, f, from, to);

  svg.Open("g", {{"clip-path", "url(#frame)"}});
  // The dashes of the stored law over the fitted line, so that both show where they meet.
  svg.Add(Polyline(f, curves, curves.fitted, kFitStyle));
  svg.Add(Polyline(f, curves, curves.law, kLawStyle));
  svg.Close();
  svg.Open("g", {{"class", "observations"}, {"stroke", "#000"}, {"stroke-width", "1.2"}});
  for (const LightCurvePoint& o : points) svg.Add(Mark(o, f.X(o.mjd), f.Y(o.magnitude)));
  svg.Close();
  DrawLegend(svg, f, comet, fit);
  return svg;
}
