#include "analysis/light_curve_marks.h"

#include <algorithm>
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

const MarkStyle& ObserverMarks::Of(const std::string& observer) const {
  const auto at = style_of.find(observer);
  return kMarkStyles[at == style_of.end() ? kMarkedObservers : at->second];
}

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

// The start of a mark's element: its class, when it has one.
SvgElementWriter MarkElement(SvgWriter& svg, std::string_view name, std::string_view kind) {
  SvgElementWriter element = svg.Element(name);
  if (!kind.empty()) element.Attribute("class", kind);
  return element;
}

}  // namespace

void DrawSymbol(SvgWriter& svg, const MarkStyle& style, bool filled, double x, double y, std::string_view kind,
                std::string_view content) {
  const auto paint = [&](SvgElementWriter element) {
    element.Attribute("fill", filled ? std::string_view(style.colour) : "#fff").Attribute("stroke", style.colour);
    return element;
  };
  switch (style.shape) {
    case MarkShape::kSquare:
      paint(MarkElement(svg, "rect", kind))
          .Number("x", x - 3.2)
          .Number("y", y - 3.2)
          .Attribute("width", "6.4")
          .Attribute("height", "6.4")
          .End(content);
      return;
    case MarkShape::kDiamond:
      paint(MarkElement(svg, "path", kind))
          .Built("d",
                 [&](std::string& text) {
                   AppendClosedPath(text, {{x, y - 4.5}, {x + 4.5, y}, {x, y + 4.5}, {x - 4.5, y}});
                 })
          .End(content);
      return;
    case MarkShape::kCircle:
      break;
  }
  paint(MarkElement(svg, "circle", kind)).Number("cx", x).Number("cy", y).Attribute("r", "3.5").End(content);
}

void DrawLimit(SvgWriter& svg, const MarkStyle& style, double x, double y, std::string_view kind,
               std::string_view content) {
  MarkElement(svg, "path", kind)
      .Attribute("fill", "none")
      .Attribute("stroke", style.colour)
      .Built("d",
             [&](std::string& text) {
               AppendClosedPath(text, {{x - 5, y - 3}, {x + 5, y - 3}, {x, y + 5}});
             })
      .End(content);
}

void DrawMark(SvgWriter& svg, const LightCurvePoint& o, const MarkStyle& style, double x, double y,
              std::string_view kind, std::string_view tip) {
  if (o.upper_limit) {
    DrawLimit(svg, style, x, y, kind, tip);
  } else {
    DrawSymbol(svg, style, !o.uncertain, x, y, kind, tip);
  }
}

std::string_view Kind(const LightCurvePoint& o) { return o.upper_limit ? "limit" : o.uncertain ? "uncertain" : "seen"; }

void AppendTip(std::string& text, const LightCurvePoint& o) {
  std::string tip;
  AppendIsoDateAndTime(tip, o.mjd);
  tip += " UT: ";
  AppendCp437AsUtf8(tip, o.brightness);
  if (!o.observer.empty() || o.method != ' ') {
    tip += " (";
    AppendCp437AsUtf8(tip, o.observer);
    if (!o.observer.empty() && o.method != ' ') tip += ", ";
    if (o.method != ' ') {
      tip += "method ";
      tip += o.method;
    }
    tip += ')';
  }
  AppendSvgTitle(text, tip);
}

}  // namespace light_curve_picture
