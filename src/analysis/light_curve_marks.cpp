// SPDX-License-Identifier: GPL-3.0-or-later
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

std::size_t ObserverMarks::StyleOf(const std::string& observer) const {
  const auto at = style_of.find(observer);
  return at == style_of.end() ? kMarkedObservers : at->second;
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

// The kind of a mark's element and its attributes that do not change from
// mark to mark: its class, when it has one, and its paint.
std::string_view ElementOf(MarkShape shape) {
  switch (shape) {
    case MarkShape::kSquare:
      return "rect";
    case MarkShape::kDiamond:
      return "path";
    case MarkShape::kCircle:
      break;
  }
  return "circle";
}

SvgElementHead SymbolHead(const MarkStyle& style, bool filled, std::string_view kind) {
  SvgAttributes attributes;
  if (!kind.empty()) attributes.push_back({"class", std::string(kind)});
  attributes.push_back({"fill", filled ? style.colour : "#fff"});
  attributes.push_back({"stroke", style.colour});
  return SvgHead(ElementOf(style.shape), attributes);
}

SvgElementHead LimitHead(const MarkStyle& style, std::string_view kind) {
  SvgAttributes attributes;
  if (!kind.empty()) attributes.push_back({"class", std::string(kind)});
  attributes.push_back({"fill", "none"});
  attributes.push_back({"stroke", style.colour});
  return SvgHead("path", attributes);
}

// The shape's own attributes after its head, and its content.
void DrawSymbolAt(SvgWriter& svg, const SvgElementHead& head, MarkShape shape, double x, double y,
                  std::string_view content) {
  switch (shape) {
    case MarkShape::kSquare:
      svg.Element(head)
          .Number("x", x - 3.2)
          .Number("y", y - 3.2)
          .Attribute("width", "6.4")
          .Attribute("height", "6.4")
          .End(content);
      return;
    case MarkShape::kDiamond:
      svg.Element(head)
          .Built("d",
                 [&](std::string& text) {
                   AppendClosedPath(text, {{x, y - 4.5}, {x + 4.5, y}, {x, y + 4.5}, {x - 4.5, y}});
                 })
          .End(content);
      return;
    case MarkShape::kCircle:
      break;
  }
  svg.Element(head).Number("cx", x).Number("cy", y).Attribute("r", "3.5").End(content);
}

void DrawLimitAt(SvgWriter& svg, const SvgElementHead& head, double x, double y, std::string_view content) {
  svg.Element(head)
      .Built("d",
             [&](std::string& text) {
               AppendClosedPath(text, {{x - 5, y - 3}, {x + 5, y - 3}, {x, y + 5}});
             })
      .End(content);
}

constexpr std::array<std::string_view, 3> kKindClasses = {"seen", "uncertain", "limit"};

}  // namespace

void DrawSymbol(SvgWriter& svg, const MarkStyle& style, bool filled, double x, double y, std::string_view kind,
                std::string_view content) {
  DrawSymbolAt(svg, SymbolHead(style, filled, kind), style.shape, x, y, content);
}

void DrawLimit(SvgWriter& svg, const MarkStyle& style, double x, double y, std::string_view kind,
               std::string_view content) {
  DrawLimitAt(svg, LimitHead(style, kind), x, y, content);
}

MarkKind KindOf(const LightCurvePoint& o) {
  return o.upper_limit ? MarkKind::kLimit : o.uncertain ? MarkKind::kUncertain : MarkKind::kSeen;
}

MarkHeads::MarkHeads() {
  for (std::size_t style = 0; style < kMarkStyles.size(); ++style)
    for (std::size_t kind = 0; kind < kKindClasses.size(); ++kind)
      for (const bool with_class : {false, true}) {
        const std::string_view name = with_class ? kKindClasses[kind] : std::string_view();
        heads_[style][kind][with_class ? 1 : 0] =
            static_cast<MarkKind>(kind) == MarkKind::kLimit
                ? LimitHead(kMarkStyles[style], name)
                : SymbolHead(kMarkStyles[style], static_cast<MarkKind>(kind) == MarkKind::kSeen, name);
      }
}

void MarkHeads::Draw(SvgWriter& svg, std::size_t style, MarkKind kind, bool with_class, double x, double y,
                     std::string_view tip) const {
  const SvgElementHead& head = heads_[style][static_cast<std::size_t>(kind)][with_class ? 1 : 0];
  if (kind == MarkKind::kLimit) {
    DrawLimitAt(svg, head, x, y, tip);
  } else {
    DrawSymbolAt(svg, head, kMarkStyles[style].shape, x, y, tip);
  }
}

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
