// The marks of the observations in the light curve's picture: the most
// frequent observers' shapes and colours, the others' shared grey, filled
// for a seen estimate, open for an uncertain one, a triangle for one not
// seen; and what each observation tells when the pointer rests on it.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/light_curve.h"
#include "platform/svg_writer.h"

namespace light_curve_picture {

enum class MarkShape { kCircle, kSquare, kDiamond };

struct MarkStyle {
  MarkShape shape;
  std::string colour;
};

// The most frequent observers' marks, in colours that readers with a
// colour vision deficiency tell apart as well; the rest share the last.
inline constexpr int kMarkedObservers = 6;
extern const std::array<MarkStyle, kMarkedObservers + 1> kMarkStyles;

struct ObserverMarks {
  std::map<std::string, std::size_t> style_of;              // observer code -> index into kMarkStyles
  std::vector<std::pair<std::string, std::size_t>> marked;  // code and count, most frequent first
  std::size_t other_observers = 0, other_points = 0;

  const MarkStyle& Of(const std::string& observer) const;
};
ObserverMarks MarksByObserver(const std::vector<LightCurvePoint>& points);

// The shape of a mark at (x, y), filled or open, of the class `kind` when
// it has one, around `content` (XML).
void DrawSymbol(SvgWriter& svg, const MarkStyle& style, bool filled, double x, double y, std::string_view kind,
                std::string_view content);
// A triangle pointing to the fainter side, for "not seen, fainter than".
void DrawLimit(SvgWriter& svg, const MarkStyle& style, double x, double y, std::string_view kind,
               std::string_view content);
// The mark of an observation in the observer's style: filled seen, open
// uncertain, a triangle not seen; `tip` (AppendTip) its content.
void DrawMark(SvgWriter& svg, const LightCurvePoint& o, const MarkStyle& style, double x, double y,
              std::string_view kind, std::string_view tip);

// "seen", "uncertain" or "limit": the class of an observation's mark.
std::string_view Kind(const LightCurvePoint& o);

// What an observation's marks tell when the pointer rests on them, as a
// <title>: "2024-10-12 17:50 UT: 2.9 (DEM01, method S)".
void AppendTip(std::string& text, const LightCurvePoint& o);

}  // namespace light_curve_picture
