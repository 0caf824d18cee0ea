// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/light_curve_marks.h"

#include <initializer_list>

#include "astro/calendar_text.h"
#include "platform/cp437.h"

namespace light_curve_picture {

const std::array<MarkStyle, kMarkedObservers + 1> kMarkStyles = {{{MarkShape::kCircle, "#000000"},
                                                                  {MarkShape::kSquare, "#0072b2"},
                                                                  {MarkShape::kDiamond, "#e69f00"},
                                                                  {MarkShape::kCircle, "#009e73"},
                                                                  {MarkShape::kSquare, "#cc79a7"},
                                                                  {MarkShape::kDiamond, "#56b4e9"},
                                                                  {MarkShape::kCircle, "#999999"}}};

std::size_t ObserverMarks::StyleOf(const std::string& observer) const {
  const auto at = style_of.find(observer);
  return at == style_of.end() ? kMarkedObservers : at->second;
}

ObserverMarks MarksByObserver(const std::vector<std::string>& ranking, const std::vector<LightCurvePoint>& points) {
  ObserverMarks marks;
  for (std::size_t i = 0; i < ranking.size() && i < kMarkedObservers; ++i) marks.style_of[ranking[i]] = i;
  std::map<std::string, std::size_t> counts;
  for (const LightCurvePoint& o : points) ++counts[o.observer];
  for (std::size_t i = 0; i < ranking.size() && i < kMarkedObservers; ++i)
    if (const auto at = counts.find(ranking[i]); at != counts.end()) marks.marked.emplace_back(*at);
  for (const auto& [code, count] : counts)
    if (marks.StyleOf(code) == kMarkedObservers) {
      ++marks.other_observers;
      marks.other_points += count;
    }
  return marks;
}

MarkKind KindOf(const LightCurvePoint& o) {
  return o.upper_limit ? MarkKind::kLimit : o.uncertain ? MarkKind::kUncertain : MarkKind::kSeen;
}

std::string_view KindClass(MarkKind kind) {
  constexpr std::array<std::string_view, kMarkKinds> kClasses = {"seen", "uncertain", "limit"};
  return kClasses[static_cast<std::size_t>(kind)];
}

SvgAttributes MarkPaint(MarkKind kind, const std::string& colour) {
  switch (kind) {
    case MarkKind::kUncertain:
      return {{"fill", "#fff"}, {"stroke", colour}};
    case MarkKind::kLimit:
      return {{"fill", "none"}, {"stroke", colour}};
    case MarkKind::kSeen:
      break;
  }
  return {{"fill", colour}, {"stroke", colour}};
}

namespace {

// The outline through `corners`: "M1,2 L3,4 L5,6 Z".
void AppendClosedPath(std::string& path, std::initializer_list<std::array<double, 2>> corners) {
  bool first = true;
  for (const auto& [x, y] : corners) {
    path += first ? "M" : " L";
    first = false;
    AppendSvgNumber(path, x);
    path += ',';
    AppendSvgNumber(path, y);
  }
  path += " Z";
}

}  // namespace

void DrawMark(SvgWriter& svg, MarkShape shape, MarkKind kind, double x, double y, std::string_view content,
              const SvgAttributes& paint) {
  const auto path = [&](std::initializer_list<std::array<double, 2>> corners) {
    svg.Element("path")
        .Attributes(paint)
        .Built("d", [&](std::string& text) { AppendClosedPath(text, corners); })
        .End(content);
  };
  if (kind == MarkKind::kLimit) return path({{x - 5, y - 3}, {x + 5, y - 3}, {x, y + 5}});
  switch (shape) {
    case MarkShape::kSquare:
      svg.Element("rect")
          .Attributes(paint)
          .Number("x", x - 3.2)
          .Number("y", y - 3.2)
          .Attribute("width", "6.4")
          .Attribute("height", "6.4")
          .End(content);
      return;
    case MarkShape::kDiamond:
      return path({{x, y - 4.5}, {x + 4.5, y}, {x, y + 4.5}, {x - 4.5, y}});
    case MarkShape::kCircle:
      break;
  }
  svg.Element("circle").Attributes(paint).Number("cx", x).Number("cy", y).Attribute("r", "3.5").End(content);
}

void AppendTip(std::string& text, const LightCurvePoint& o) {
  AppendIsoDateAndTime(text, o.mjd);
  text += " UT: ";
  AppendCp437AsUtf8(text, o.brightness);
  if (!o.observer.empty() || o.method != ' ') {
    text += " (";
    AppendCp437AsUtf8(text, o.observer);
    if (!o.observer.empty() && o.method != ' ') text += ", ";
    if (o.method != ' ') {
      text += "method ";
      text += o.method;
    }
    text += ')';
  }
}

}  // namespace light_curve_picture
