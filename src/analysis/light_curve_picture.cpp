// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/light_curve_picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/light_curve_legend.h"
#include "analysis/light_curve_marks.h"
#include "analysis/light_curve_panel.h"
#include "analysis/light_curve_panel_marks.h"
#include "analysis/light_curve_ticks.h"
#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "ephemeris/position.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"

using namespace light_curve_picture;

namespace {

// The laws against time: the stored one at every sample, each fitted one
// over its own part, perihelion among the samples so that the parts meet.
struct TimeCurves {
  // Samples without a finite magnitude are left out, so the line runs straight from one neighbour
  // to the other.
  Curve law;
  std::vector<Curve> fitted;  // one for each law of the analysis; empty when it was not fitted
};

// The number of intervals; both ends are sampled, which makes 241 instants.
constexpr int kCurveSamples = 240;

TimeCurves SampleTimeCurves(const LightCurveAnalysis& analysis, const OrbitSetup& orbit, double from, double to,
                            TextSink message) {
  std::vector<double> instants;
  for (int i = 0; i <= kCurveSamples; ++i) instants.push_back(from + (to - from) * i / kCurveSamples);
  // The even samples would in general miss perihelion, leaving a gap of up to one interval between
  // the two fitted curves. Sorting puts the added instant in its place, as the points are joined
  // in the order they are stored.
  if (analysis.laws.size() > 1 && analysis.perihelion > from && analysis.perihelion < to) {
    instants.push_back(analysis.perihelion);
    std::sort(instants.begin(), instants.end());
  }
  TimeCurves curves;
  // One curve for each law even when it stays empty, so that the same index finds the law and its
  // curve when the styles are chosen.
  curves.fitted.resize(analysis.laws.size());
  for (const double mjd : instants) {
    const CometPosition p = CometPositionAt(orbit, CenturiesFromMjd(mjd), CenturiesFromEquinox(2000), message);
    if (!std::isfinite(p.magnitude)) continue;
    curves.law.push_back({mjd, p.magnitude});
    for (std::size_t i = 0; i < analysis.laws.size(); ++i) {
      const FittedLaw& law = analysis.laws[i];
      // A law without a fit gives NAN, which the test below drops. Both ends of a law's part are
      // included, so an instant shared by two parts goes into both curves.
      const double m = law.fit ? FittedMagnitude(*law.fit, p) : NAN;
      if (std::isfinite(m) && mjd >= law.from_mjd && mjd <= law.to_mjd) curves.fitted[i].push_back({mjd, m});
    }
  }
  return curves;
}

// A law as a straight line across the reduced panel, m - 5 log delta =
// M0 + N 2.5 log r, between the panel's two edges.
Curve ReducedLine(double m0, double n, const Frame& f) {
  // Reads the frame's low and high alone, so it can be called before the frame has its magnitudes.
  // The edges are logarithms and are turned back into distances: at log r = 0.3 the term 2.5 log r
  // is 0.75, which with N = 4 puts the line at M0 + 3.
  Curve line;
  for (const double log_r : {f.low, f.high}) line.push_back({log_r, m0 + n * SunDistanceTerm(std::pow(10.0, log_r))});
  return line;
}

}  // namespace

SvgWriter LightCurvePicture(const CometRecord& comet, const LightCurveAnalysis& analysis, const OrbitSetup& orbit,
                            TextSink message) {
  const std::vector<LightCurvePoint>& points = analysis.points;
  const ObserverMarks marks = MarksByObserver(analysis.observers, points);
  // Built once and used by both panels and the legend, so that these agree on which estimates make
  // one mark.
  const EstimateSets sets = SetsOfEstimates(analysis, marks);

  // Above: magnitude against time.
  double from = points.front().mjd, to = points.back().mjd;
  // Four days for a span of 100, and one day for anything up to 25. The minimum also keeps a
  // single observation from giving a span of zero, by which Frame::X would divide.
  const double margin = std::max(1.0, (to - from) * 0.04);
  from -= margin;
  to += margin;
  // Room for the line that names the selection; both panels and the legend move down with it.
  const double selection_line = analysis.selection.empty() ? 0 : 16;
  // The two zeros are the magnitudes, which SpanMagnitudes sets below from points and curves; Y
  // must not be used before that.
  Frame time{80, 780, 66 + selection_line, 356 + selection_line, from, to, 0, 0};
  const TimeCurves time_curves = SampleTimeCurves(analysis, orbit, from, to, message);
  // What each point's marks take, worked out once for both panels.
  std::vector<double> times, magnitudes, reduced, log_r;
  times.reserve(points.size());
  magnitudes.reserve(points.size());
  reduced.reserve(points.size());
  log_r.reserve(points.size());
  // These four vectors share the index of the points, which is how the sets in DrawPanelMarks find
  // their values.
  for (const LightCurvePoint& o : points) {
    times.push_back(o.mjd);
    magnitudes.push_back(o.magnitude);
    reduced.push_back(o.reduced);
    log_r.push_back(std::log10(o.position.sun_distance));
  }
  // A copy, since the stored law counts towards the span but must not join the fitted curves,
  // which are matched to the laws by index.
  std::vector<Curve> all_time_curves = time_curves.fitted;
  all_time_curves.push_back(time_curves.law);
  SpanMagnitudes(time, magnitudes, all_time_curves);

  // Below: the reduced magnitude against log r.
  double least_log_r = INFINITY, most_log_r = -INFINITY;
  for (const double l : log_r) {
    least_log_r = std::min(least_log_r, l);
    most_log_r = std::max(most_log_r, l);
  }
  // As above, the minimum keeps the width of the panel above zero when all observations have the
  // same distance from the Sun.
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

  // Without a selection the upper panel ends at 356, the lower one runs from 440 to 690 and the
  // legend starts at 760; a legend of one row makes the picture 784 high.
  const double legend_top = reduced_frame.bottom + 70;
  const double height = legend_top + static_cast<double>(LegendRows(analysis, marks, sets) - 1) * kLegendRow + 24;
  const std::string width_text = "820", height_text = SvgNumber(height);

  const std::string name = Utf8Trimmed(comet.comet_name);
  const std::string designation = Utf8Trimmed(comet.provisional_designation);
  std::string title = "Light curve of ";
  title += name;
  // The space is added only between a name and a designation, so either may be missing.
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
  // Each set takes at most two marks of about 120 bytes.
  svg.Reserve(sets.sets.size() * 256 + 16384);
  svg.Add(SvgTitle(title));
  // The groups below refer to these two ids in their clip-path attributes, so the names must be
  // changed together.
  svg.Add(SvgElement("defs", {}, ClipPath("frame", time) + ClipPath("reduced-frame", reduced_frame)));
  svg.Element("rect").Attribute("width", width_text).Attribute("height", height_text).Attribute("fill", "#fff").End();
  DrawText(svg, 430, 28, "middle", title, {{"font-size", "18"}, {"font-weight", "bold"}});
  const std::string counted =
      analysis.selection.empty()
          ? Plural(points.size(), "observation", "observations")
          : std::to_string(points.size()) + " of " + Plural(analysis.comet_points, "observation", "observations");
  DrawText(svg, 430, 46, "middle", counted + "; m = M0 + 5 log \u0394 + 2.5 N log r", {{"fill", "#555"}});
  if (!analysis.selection.empty())
    DrawText(svg, 430, 62, "middle", "Selected: " + analysis.selection, {{"fill", "#555"}});

  DrawAxes(svg, time, DateTicks(from, to), MagnitudeTicks(time), "Date (UT)", "Total magnitude");
  if (analysis.perihelion > from && analysis.perihelion < to) {
    const double x = time.X(analysis.perihelion);
    // The text goes to the side with more room: a line at x = 600 lies right of the middle at 430,
    // so its text ends at 596.
    const bool right_half = x > (time.left + time.right) / 2;
    DrawSegment(svg, x, time.top, x, time.bottom,
                {{"class", "perihelion"}, {"stroke", "#666"}, {"stroke-width", "1"}, {"stroke-dasharray", "2 3"}});
    // At the foot of the line, where the comet is bright and no point stands.
    DrawText(svg, right_half ? x - 4 : x + 4, time.bottom - 8, right_half ? "end" : "start",
             "perihelion " + IsoDate(DateFromMjd(analysis.perihelion)), {{"fill", "#555"}});
  }
  // The fitted laws above the marks, on white edges, where they stay in
  // sight among thousands of them; the stored law's band beneath both.
  svg.Open("g", {{"clip-path", "url(#frame)"}});
  DrawPolyline(svg, time, time_curves.law, kLawStyle);
  svg.Close();
  // This group has no clip-path, so that a mark near an edge is drawn whole.
  svg.Open("g", {{"class", "observations"}, {"stroke-width", "1.2"}});
  DrawPanelMarks(svg, time, sets, analysis, times, magnitudes, false);
  svg.Close();
  svg.Open("g", {{"clip-path", "url(#frame)"}});
  // All the white edges come before any of the coloured lines; otherwise the edge of one law would
  // cut the line of another where they cross.
  for (const Curve& fitted : time_curves.fitted)
    if (!fitted.empty()) DrawPolyline(svg, time, fitted, kFitCasing);
  for (std::size_t i = 0; i < analysis.laws.size(); ++i)
    if (!time_curves.fitted[i].empty()) DrawPolyline(svg, time, time_curves.fitted[i], FitStyle(analysis.laws[i]));
  svg.Close();

  // A panel 0.3 wide in log r would need 15 steps of 0.02 but 6 of 0.05, so it gets ticks at every
  // 0.05.
  std::vector<Tick> log_r_ticks =
      NumberTicks(reduced_frame.low, reduced_frame.high, {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0}, kMostTicks);
  DrawText(svg, 430, reduced_frame.top - 10, "middle",
           "Reduced magnitude against log r, where a law m - 5 log \u0394 = M0 + 2.5 N log r is a straight line",
           {{"fill", "#555"}});
  DrawAxes(svg, reduced_frame, log_r_ticks, MagnitudeTicks(reduced_frame), "log r  (r: distance from the Sun in AU)",
           "m - 5 log \u0394");
  // Takes the two points that ReducedLine makes; the callers leave out the empty curves of laws
  // without a fit.
  const auto straight = [&](const Curve& line, const SvgAttributes& style) {
    DrawSegment(svg, reduced_frame.X(line[0].x), reduced_frame.Y(line[0].m), reduced_frame.X(line[1].x),
                reduced_frame.Y(line[1].m), style);
  };
  svg.Open("g", {{"clip-path", "url(#reduced-frame)"}});
  straight(reduced_law, kLawStyle);
  svg.Close();
  // Split, the marks of either side of perihelion in the colour of its law.
  svg.Open("g", {{"class", "reduced-observations"}, {"stroke-width", "1.2"}});
  DrawPanelMarks(svg, reduced_frame, sets, analysis, log_r, reduced, analysis.laws.size() > 1);
  svg.Close();
  svg.Open("g", {{"clip-path", "url(#reduced-frame)"}});
  for (const Curve& line : reduced_lines)
    if (!line.empty()) straight(line, kFitCasing);
  for (std::size_t i = 0; i < analysis.laws.size(); ++i)
    if (!reduced_lines[i].empty()) straight(reduced_lines[i], FitStyle(analysis.laws[i]));
  svg.Close();

  DrawLegend(svg, legend_top, comet, analysis, marks, sets);
  return svg;
}
