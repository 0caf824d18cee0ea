// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/season_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "analysis/light_curve_analysis.h"
#include "analysis/light_curve_legend.h"
#include "analysis/light_curve_marks.h"
#include "analysis/light_curve_panel.h"
#include "analysis/light_curve_panel_marks.h"
#include "analysis/light_curve_ticks.h"
#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "ephemeris/twilight.h"
#include "platform/pascal_text.h"

using namespace light_curve_picture;

namespace {

constexpr double kLeft = 80, kRight = 740;
constexpr double kMiddle = (kLeft + kRight) / 2;
const std::string kWidth = "820";

// The least height of a band in the panel of the dark hours, pixels.
constexpr double kLeastHeight = 4;

const std::string kWindowColour = "#f28e2b";
const std::string kDarkColour = "#dfe6f0";
const std::string kLimitColour = "#5a6b82";
const std::string kMoonColour = "#d4d4d4";
const std::string kMoonDistanceColour = "#7b3294";

// Where the nights stand along the bottom: each in the day from the local
// noon of its date to the next, so that an instant (MJD, UT) stands at its
// local time less half a day, and night D spans [D, D + 1).
double Along(double mjd, const ObservingSite& site) { return mjd - site.ut_correction / 24 - 0.5; }

double DateMjd(const CalendarDate& date) { return MjdFromDate(date.day, date.month, date.year, 0); }

// The local hour of an instant in the night of `night`, from the midnight
// that begins its date: 21.5 in the evening, 27 at 3 in the morning.
double LocalHour(double mjd, const SeasonNight& night, const ObservingSite& site) {
  return (Along(mjd, site) + 0.5 - DateMjd(night.date)) * 24;
}

// The local hours the dark hours of the nights take, widened to whole
// hours and at least two.
std::pair<double, double> HoursShown(const std::vector<SeasonNight>& nights, const ObservingSite& site) {
  double early = INFINITY, late = -INFINITY;
  for (const SeasonNight& n : nights) {
    early = std::min(early, LocalHour(n.hours.evening, n, site));
    late = std::max(late, LocalHour(n.hours.morning, n, site));
  }
  early = std::floor(early - 0.5);
  late = std::ceil(late + 0.5);
  if (late - early < 2) early = late - 2;
  return {early, late};
}

std::vector<Tick> HourTicks(double early, double late) {
  std::vector<Tick> ticks;
  for (const double step : {1, 2, 3, 4, 6}) {
    if ((late - early) / step > 8) continue;
    for (double h = std::ceil(early / step) * step; h <= late; h += step)
      ticks.push_back({h, ZeroPadded((static_cast<long>(h) % 24 + 24) % 24, 2) + ":00"});
    break;
  }
  return ticks;
}

// "Local time (UT + 2 h)": local time is UT less the UT correction.
std::string LocalTimeTitle(double ut_correction) {
  if (ut_correction == 0) return "Local time (UT)";
  const double offset = std::fabs(ut_correction);
  return std::string("Local time (UT ") + (ut_correction < 0 ? "+ " : "- ") +
         FormatReal(offset, 0, offset == std::round(offset) ? 0 : 2) + " h)";
}

// A run of nights drawn as one line through its points; a night alone as a
// stroke `half` (days) either side of its point.
void DrawRun(SvgWriter& svg, const Frame& frame, Curve run, double half, const SvgAttributes& style) {
  if (run.size() == 1) run = {{run[0].x - half, run[0].m}, {run[0].x + half, run[0].m}};
  DrawPolyline(svg, frame, run, style);
}

// A line that moves by more than this from one night to the next breaks
// there: where the best moment leaps from the morning to the evening.
constexpr double kLeastLeap = 1;  // hour

// The runs of consecutive nights for which `in` holds, each with the point
// `at` gives each night, drawn by DrawRun.
void DrawRuns(SvgWriter& svg, const Frame& frame, const std::vector<SeasonNight>& nights,
              const std::function<bool(const SeasonNight&)>& in,
              const std::function<CurvePoint(const SeasonNight&)>& at, double half, const SvgAttributes& style) {
  Curve run;
  for (const SeasonNight& n : nights) {
    const std::optional<CurvePoint> point = in(n) ? std::optional(at(n)) : std::nullopt;
    if (!run.empty() && (!point || std::fabs(point->m - run.back().m) > kLeastLeap)) {
      DrawRun(svg, frame, run, half, style);
      run.clear();
    }
    if (point) run.push_back(*point);
  }
  if (!run.empty()) DrawRun(svg, frame, run, half, style);
}

// "2020-07-15: 21:11 to 22:02 UT (0.9 h), best 21:11 UT at 12.3 deg,
// magnitude 2.5".
std::string WindowTip(const SeasonNight& n) {
  std::string tip = IsoDate(n.date);
  tip += ": ";
  tip += IsoDateAndTime(n.from_mjd).substr(11);
  tip += " to ";
  tip += IsoDateAndTime(n.until_mjd).substr(11);
  tip += " UT (";
  tip += FormatReal(n.WindowHours(), 0, 1);
  tip += " h), best ";
  tip += IsoDateAndTime(n.best_mjd).substr(11);
  tip += " UT at ";
  tip += FormatReal(n.best.altitude, 0, 1);
  tip += " deg, magnitude ";
  tip += FormatReal(n.best.magnitude, 0, 1);
  return tip;
}

}  // namespace

SvgWriter SeasonPicture(const CometRecord& comet, const OrbitSetup& orbit, const std::vector<SeasonNight>& nights,
                        std::vector<LightCurvePoint> estimates, const SeasonSetting& setting) {
  const ObservingSite& site = setting.site;
  const double low = DateMjd(nights.front().date), high = DateMjd(nights.back().date) + 1;
  const double column = (kRight - kLeft) / (high - low);
  const double half_band = std::min(column * 0.4, 12.0);
  const auto centre = [&](const SeasonNight& n) { return DateMjd(n.date) + 0.5; };

  // The observer's estimates of these nights, in the marks the light curve
  // gives their observers for the comet; no law is fitted to them here.
  LightCurveAnalysis drawn = AnalyseLightCurve(std::move(estimates), {}, false, orbit, site.longitude);
  drawn.laws.clear();
  std::erase_if(drawn.points, [&](const LightCurvePoint& o) {
    const double at = Along(o.mjd, site);
    return at < low || at >= high;
  });
  const ObserverMarks marks = MarksByObserver(drawn.observers, drawn.points);
  const EstimateSets sets = SetsOfEstimates(drawn, marks);

  const auto [early, late] = HoursShown(nights, site);
  Frame hours{kLeft, kRight, 70, 310, low, high, early, late};
  Frame magnitudes{kLeft, kRight, 330, 530, low, high, 0, 0};
  Frame moon{kLeft, kRight, 550, 680, low, high, 100, 0};

  Curve law;
  std::vector<double> shown_magnitudes;
  for (const SeasonNight& n : nights)
    if (std::isfinite(n.best.magnitude)) {
      law.push_back({Along(n.best_mjd, site), n.best.magnitude});
      shown_magnitudes.push_back(n.best.magnitude);
    }
  std::vector<double> at, observed;
  for (const LightCurvePoint& o : drawn.points) {
    at.push_back(Along(o.mjd, site));
    observed.push_back(o.magnitude);
  }
  shown_magnitudes.insert(shown_magnitudes.end(), observed.begin(), observed.end());
  if (shown_magnitudes.empty()) shown_magnitudes.push_back(0);
  SpanMagnitudes(magnitudes, shown_magnitudes, {});

  const double legend_top = moon.bottom + 80;
  const double height = legend_top + static_cast<double>(2 + LegendRows(drawn, marks, sets) - 1) * kLegendRow + 24;
  const std::string height_text = SvgNumber(height);
  const std::string title = "Season of " + CometTitle(comet);
  SvgWriter svg({{"width", kWidth},
                 {"height", height_text},
                 {"viewBox", "0 0 " + kWidth + " " + height_text},
                 {"font-family", "DejaVu Sans, Helvetica, Arial, sans-serif"},
                 {"font-size", "12"}});
  svg.Reserve(nights.size() * 400 + sets.sets.size() * 256 + 16384);
  svg.Add(SvgTitle(title));
  svg.Add(SvgElement("defs", {}, ClipPath("magnitudes", magnitudes)));
  svg.Element("rect").Attribute("width", kWidth).Attribute("height", height_text).Attribute("fill", "#fff").End();
  DrawText(svg, kMiddle, 28, "middle",
           title + ", " + IsoDate(nights.front().date) + " to " + IsoDate(nights.back().date),
           {{"font-size", "18"}, {"font-weight", "bold"}});
  DrawText(svg, kMiddle, 48, "middle",
           "Latitude " + FormatReal(site.latitude, 0, 2) + ", longitude " + FormatReal(site.longitude, 0, 2) +
               " (positive to the west); " + TwilightKind(setting.depth) + " twilight",
           {{"fill", "#555"}});

  std::vector<Tick> date_ticks = DateTicks(low - 0.5, high - 0.5);
  for (Tick& t : date_ticks) t.at += 0.5;

  // Above: the dark hours, the window and the best moment.
  DrawAxes(svg, hours, date_ticks, HourTicks(early, late), {}, LocalTimeTitle(site.ut_correction));
  svg.Element("path")
      .Attribute("class", "dark-hours")
      .Attribute("fill", kDarkColour)
      .Built("d",
             [&](std::string& text) {
               bool first = true;
               for (const SeasonNight& n : nights) {
                 // A night without darkness keeps a thin strip at the Sun's
                 // lowest point, which stands for its dark hours.
                 const bool bright = n.hours.kind == NightHours::Kind::kBright;
                 text += first ? "M" : " M";
                 first = false;
                 AppendSvgNumber(text, hours.X(DateMjd(n.date)));
                 text += ',';
                 AppendSvgNumber(text, hours.Y(LocalHour(n.hours.evening, n, site)) - (bright ? kLeastHeight / 2 : 0));
                 text += " H";
                 AppendSvgNumber(text, hours.X(DateMjd(n.date) + 1));
                 text += " V";
                 AppendSvgNumber(text, hours.Y(LocalHour(n.hours.morning, n, site)) + (bright ? kLeastHeight / 2 : 0));
                 text += " H";
                 AppendSvgNumber(text, hours.X(DateMjd(n.date)));
                 text += " Z";
               }
             })
      .End();
  // The evening and the morning limit, each a line through the nights
  // that have it.
  for (const auto& [is_limit, limit] : {std::pair{&NightHours::evening_limit, &NightHours::evening},
                                        std::pair{&NightHours::morning_limit, &NightHours::morning}})
    DrawRuns(
        svg, hours, nights,
        [&](const SeasonNight& n) { return n.hours.kind == NightHours::Kind::kDark && n.hours.*is_limit; },
        [&](const SeasonNight& n) {
          return CurvePoint{centre(n), LocalHour(n.hours.*limit, n, site)};
        },
        0.5, {{"class", "limit"}, {"stroke", kLimitColour}, {"stroke-width", "1.2"}});
  svg.Open("g", {{"class", "window"}, {"fill", kWindowColour}});
  std::string tip;
  for (const SeasonNight& n : nights) {
    if (!n.best.high_enough) continue;
    // A window of a moment, as in a night without darkness, is a band
    // all the same.
    const double from = hours.Y(LocalHour(n.from_mjd, n, site)), until = hours.Y(LocalHour(n.until_mjd, n, site));
    const double widen = std::max(0.0, kLeastHeight - (until - from)) / 2;
    const double top = from - widen, bottom = until + widen;
    tip.clear();
    AppendSvgTitle(tip, WindowTip(n));
    svg.Element("rect")
        .Number("x", hours.X(centre(n)) - half_band)
        .Number("y", top)
        .Number("width", 2 * half_band)
        .Number("height", bottom - top)
        .End(tip);
  }
  svg.Close();
  DrawRuns(
      svg, hours, nights, [](const SeasonNight& n) { return n.best.high_enough; },
      [&](const SeasonNight& n) {
        return CurvePoint{centre(n), LocalHour(n.best_mjd, n, site)};
      },
      half_band / column, {{"class", "best"}, {"stroke", "#000"}, {"stroke-width", "1.5"}});

  // In the middle: the law and the estimates over it.
  DrawAxes(svg, magnitudes, date_ticks, MagnitudeTicks(magnitudes), {}, "Total magnitude");
  svg.Open("g", {{"clip-path", "url(#magnitudes)"}});
  DrawPolyline(svg, magnitudes, law, kLawStyle);
  svg.Close();
  svg.Open("g", {{"class", "observations"}, {"stroke-width", "1.2"}});
  DrawPanelMarks(svg, magnitudes, sets, drawn, at, observed, false);
  svg.Close();

  // Below: the Moon.
  DrawAxes(svg, moon, date_ticks, {{0, "0%"}, {50, "50%"}, {100, "100%"}}, "Night (the date on which it begins)",
           "Moon");
  Curve lit, distance;
  for (const SeasonNight& n : nights) {
    lit.push_back({Along(n.best_mjd, site), n.moon_percent});
    distance.push_back({Along(n.best_mjd, site), n.moon_distance / 1.8});
  }
  svg.Element("path")
      .Attribute("class", "moon-lit")
      .Attribute("fill", kMoonColour)
      .Built("d",
             [&](std::string& text) {
               text += 'M';
               AppendSvgNumber(text, moon.X(lit.front().x));
               text += ',';
               AppendSvgNumber(text, moon.Y(0));
               for (const CurvePoint& p : lit) {
                 text += " L";
                 AppendSvgNumber(text, moon.X(p.x));
                 text += ',';
                 AppendSvgNumber(text, moon.Y(p.m));
               }
               text += " L";
               AppendSvgNumber(text, moon.X(lit.back().x));
               text += ',';
               AppendSvgNumber(text, moon.Y(0));
               text += " Z";
             })
      .End();
  DrawPolyline(svg, moon, distance,
               {{"class", "moon-distance"}, {"stroke", kMoonDistanceColour}, {"stroke-width", "1.5"}});
  for (const int degrees : {0, 90, 180})
    DrawText(svg, moon.right + 6, moon.Y(degrees / 1.8) + 4, "start", std::to_string(degrees) + "\u00b0");

  // The legend.
  double row = legend_top;
  const auto sample = [&](double x, const std::string& fill, const std::string& stroke) {
    svg.Element("rect")
        .Number("x", x)
        .Number("y", row - 10)
        .Attribute("width", "22")
        .Attribute("height", "10")
        .Attribute("fill", fill)
        .Attribute("stroke", stroke)
        .End();
  };
  sample(84, kWindowColour, "none");
  DrawText(svg, 118, row, "start", "window: at least " + FormatReal(setting.min_altitude, 0, 1) + " deg high");
  sample(330, kDarkColour, kLimitColour);
  DrawText(svg, 364, row, "start", "dark hours, between the limits of twilight");
  DrawSegment(svg, 620, row - 4, 642, row - 4, {{"stroke", "#000"}, {"stroke-width", "1.5"}});
  DrawText(svg, 654, row, "start", "best moment");
  row += kLegendRow;
  sample(84, kMoonColour, "none");
  DrawText(svg, 118, row, "start", "Moon's lit part");
  DrawSegment(svg, 330, row - 4, 352, row - 4, {{"stroke", kMoonDistanceColour}, {"stroke-width", "1.5"}});
  DrawText(svg, 364, row, "start", "Moon's distance from the comet (right)");
  row += kLegendRow;
  DrawLegend(svg, row, comet, drawn, marks, sets);
  return svg;
}
