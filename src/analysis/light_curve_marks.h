// SPDX-License-Identifier: GPL-3.0-or-later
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

  // The index into kMarkStyles of the observer's marks.
  std::size_t StyleOf(const std::string& observer) const;
  const MarkStyle& Of(const std::string& observer) const { return kMarkStyles[StyleOf(observer)]; }
};
ObserverMarks MarksByObserver(const std::vector<LightCurvePoint>& points);

// The shape of a mark at (x, y), filled or open, of the class `kind` when
// it has one, around `content` (XML).
void DrawSymbol(SvgWriter& svg, const MarkStyle& style, bool filled, double x, double y, std::string_view kind,
                std::string_view content);
// A triangle pointing to the fainter side, for "not seen, fainter than".
void DrawLimit(SvgWriter& svg, const MarkStyle& style, double x, double y, std::string_view kind,
               std::string_view content);

// What an observation's mark is: seen, uncertain, or not seen (an upper limit).
enum class MarkKind { kSeen, kUncertain, kLimit };
MarkKind KindOf(const LightCurvePoint& o);

// The starts of the marks of every style and kind, with and without their
// class, made once for the many marks of a picture.
class MarkHeads {
 public:
  MarkHeads();
  // The mark of kind `kind` at (x, y) in the style kMarkStyles[style], with
  // its class or not, around `tip` (AppendTip).
  void Draw(SvgWriter& svg, std::size_t style, MarkKind kind, bool with_class, double x, double y,
            std::string_view tip) const;

 private:
  // By style, kind, and without or with the class.
  std::array<std::array<std::array<SvgElementHead, 2>, 3>, kMarkedObservers + 1> heads_;
};

// What an observation's marks tell when the pointer rests on them, as a
// <title>: "2024-10-12 17:50 UT: 2.9 (DEM01, method S)".
void AppendTip(std::string& text, const LightCurvePoint& o);

}  // namespace light_curve_picture
