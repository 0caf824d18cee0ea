// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/light_curve_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace light_curve_picture {

double Frame::Y(double m) const {
  return std::clamp(top + (m - brightest) / (faintest - brightest) * (bottom - top), top - 5, bottom + 5);
}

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

const SvgAttributes kLawStyle = {
    {"class", "law"}, {"stroke", "#a9c8ec"}, {"stroke-width", "7"}, {"stroke-linecap", "round"}};

const SvgAttributes kFitCasing = {
    {"class", "fit-casing"}, {"stroke", "#fff"}, {"stroke-width", "3.5"}, {"stroke-opacity", "0.9"}};

SvgAttributes FitStyle(const FittedLaw& law) {
  switch (law.part) {
    case CurvePart::kBeforePerihelion:
      return {{"class", "fit-before"}, {"stroke", std::string(kBeforeColour)}, {"stroke-width", "2"}};
    case CurvePart::kAfterPerihelion:
      return {{"class", "fit-after"},
              {"stroke", std::string(kAfterColour)},
              {"stroke-width", "2"},
              {"stroke-dasharray", "9 3"}};
    case CurvePart::kWhole:
      break;
  }
  return {{"class", "fit"}, {"stroke", std::string(kBeforeColour)}, {"stroke-width", "2"}};
}

void DrawPolyline(SvgWriter& svg, const Frame& frame, const Curve& curve, const SvgAttributes& style) {
  svg.Element("polyline")
      .Attributes(style)
      .Attribute("fill", "none")
      .Built("points",
             [&](std::string& text) {
               for (std::size_t i = 0; i < curve.size(); ++i) {
                 if (i > 0) text += ' ';
                 AppendSvgNumber(text, frame.X(curve[i].x));
                 text += ',';
                 AppendSvgNumber(text, frame.Y(curve[i].m));
               }
             })
      .End();
}

void DrawSegment(SvgWriter& svg, double x1, double y1, double x2, double y2, const SvgAttributes& style) {
  svg.Element("line").Attributes(style).Number("x1", x1).Number("y1", y1).Number("x2", x2).Number("y2", y2).End();
}

void DrawText(SvgWriter& svg, double x, double y, std::string_view anchor, std::string_view text,
              const SvgAttributes& attributes) {
  svg.Element("text")
      .Number("x", x)
      .Number("y", y)
      .Attribute("text-anchor", anchor)
      .Attributes(attributes)
      .End(XmlEscaped(text));
}

std::vector<Tick> MagnitudeTicks(const Frame& f) {
  return NumberTicks(f.brightest, f.faintest, {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0}, kMostMagnitudeTicks);
}

void DrawAxes(SvgWriter& svg, const Frame& f, const std::vector<Tick>& x_ticks, const std::vector<Tick>& y_ticks,
              std::string_view x_title, std::string_view y_title) {
  svg.Open("g", {{"stroke", "#ddd"}, {"stroke-width", "1"}});
  for (const Tick& t : x_ticks) DrawSegment(svg, f.X(t.at), f.top, f.X(t.at), f.bottom, {});
  for (const Tick& t : y_ticks) DrawSegment(svg, f.left, f.Y(t.at), f.right, f.Y(t.at), {});
  svg.Close();
  svg.Element("rect")
      .Number("x", f.left)
      .Number("y", f.top)
      .Number("width", f.right - f.left)
      .Number("height", f.bottom - f.top)
      .Attribute("fill", "none")
      .Attribute("stroke", "#000")
      .End();
  if (!x_title.empty())
    for (const Tick& t : x_ticks) DrawText(svg, f.X(t.at), f.bottom + 18, "middle", t.label);
  for (const Tick& t : y_ticks) DrawText(svg, f.left - 8, f.Y(t.at) + 4, "end", t.label);
  if (!x_title.empty()) DrawText(svg, (f.left + f.right) / 2, f.bottom + 36, "middle", x_title);
  DrawSideTitle(svg, "24", (f.top + f.bottom) / 2, y_title);
}

void DrawSideTitle(SvgWriter& svg, std::string_view x, double y, std::string_view title) {
  const std::string middle = SvgNumber(y);
  svg.Element("text")
      .Attribute("x", x)
      .Attribute("y", middle)
      .Attribute("text-anchor", "middle")
      .Attribute("transform", "rotate(-90 " + std::string(x) + " " + middle + ")")
      .End(XmlEscaped(title));
}

SvgMarkup ClipPath(std::string_view id, const Frame& f) {
  return SvgElement("clipPath", {{"id", std::string(id)}},
                    SvgElement("rect", {{"x", SvgNumber(f.left)},
                                        {"y", SvgNumber(f.top)},
                                        {"width", SvgNumber(f.right - f.left)},
                                        {"height", SvgNumber(f.bottom - f.top)}}));
}

}  // namespace light_curve_picture
