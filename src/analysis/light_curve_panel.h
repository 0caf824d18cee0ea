// SPDX-License-Identifier: GPL-3.0-or-later
// One panel of the light curve's picture: the box it draws in with the
// values its edges stand for, its grid, box and labels, and the lines and
// texts drawn in it, the laws among them.
#pragma once

#include <string_view>
#include <vector>

#include "analysis/law_fit.h"
#include "analysis/light_curve_ticks.h"
#include "platform/svg_writer.h"

namespace light_curve_picture {

struct Frame {
  double left, right, top, bottom;
  double low, high;            // of the quantity along the bottom
  double brightest, faintest;  // magnitudes at the top and the bottom
  double X(double x) const { return left + (x - low) / (high - low) * (right - left); }
  // Bright at the top; a curve far outside is held just beyond the frame,
  // where the clipping hides it.
  double Y(double m) const;
};

// A law drawn across a panel: magnitudes at values of the bottom quantity.
struct CurvePoint {
  double x, m;
};
using Curve = std::vector<CurvePoint>;

// The magnitudes of a frame: those of the points, widened for the curves by
// no more than two magnitudes either way, so that a curve that runs off to a
// close approach does not squeeze the points together.
void SpanMagnitudes(Frame& frame, const std::vector<double>& points, const std::vector<Curve>& curves);

// The colours of the fitted laws, that before perihelion or of the whole
// curve and that after, which the marks of either side of perihelion take
// in the reduced panel of a split analysis.
inline constexpr std::string_view kBeforeColour = "#c0392b";
inline constexpr std::string_view kAfterColour = "#5b2c83";

// The stored law a broad pale band, the fitted ones thin over it: where
// they meet, the fitted line runs inside the band and both stay in sight.
extern const SvgAttributes kLawStyle;
// A white edge under each fitted law, which keeps it in sight over marks of
// its own colour.
extern const SvgAttributes kFitCasing;
// The law after perihelion dashed as well, so that the two tell apart
// where they cross and in print.
SvgAttributes FitStyle(const FittedLaw& law);

void DrawPolyline(SvgWriter& svg, const Frame& frame, const Curve& curve, const SvgAttributes& style);
void DrawSegment(SvgWriter& svg, double x1, double y1, double x2, double y2, const SvgAttributes& style);
void DrawText(SvgWriter& svg, double x, double y, std::string_view anchor, std::string_view text,
              const SvgAttributes& attributes = {});

// Round magnitudes up the side of a panel.
std::vector<Tick> MagnitudeTicks(const Frame& f);
// The grid, the box and the labels of a panel: `x_ticks` along the bottom,
// labelled with `x_title` under them only when it is given (panels that
// share the bottom of another draw the grid alone), and `y_ticks`, at the
// values Y places, up the left side with `y_title`.
void DrawAxes(SvgWriter& svg, const Frame& f, const std::vector<Tick>& x_ticks, const std::vector<Tick>& y_ticks,
              std::string_view x_title, std::string_view y_title);
// A title that reads up the side of a picture, its middle at (x, y), x as
// the picture writes it.
void DrawSideTitle(SvgWriter& svg, std::string_view x, double y, std::string_view title);
// The clipping path of a panel, for the picture's <defs>.
SvgMarkup ClipPath(std::string_view id, const Frame& f);

}  // namespace light_curve_picture
