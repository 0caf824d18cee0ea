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
  std::vector<std::pair<std::string, std::size_t>> marked;  // code and count, in the order of their styles
  std::size_t other_observers = 0, other_points = 0;

  // The index into kMarkStyles of the observer's marks.
  std::size_t StyleOf(const std::string& observer) const;
  const MarkStyle& Of(const std::string& observer) const { return kMarkStyles[StyleOf(observer)]; }
};
// The marks of the observers of `points`: the first kMarkedObservers of
// `ranking` (all the observers of the comet's curve, the most frequent
// first) have marks of their own, so that an observer keeps his mark
// whatever part of the curve is drawn; the counts are those of `points`.
ObserverMarks MarksByObserver(const std::vector<std::string>& ranking, const std::vector<LightCurvePoint>& points);

// What an observation's mark is: seen, uncertain, or not seen (an upper limit).
enum class MarkKind { kSeen, kUncertain, kLimit };
inline constexpr std::size_t kMarkKinds = 3;
MarkKind KindOf(const LightCurvePoint& o);

// The class of the marks of `kind`: "seen", "uncertain", "limit".
std::string_view KindClass(MarkKind kind);
// The fill and stroke of marks of `kind` in `colour`.
SvgAttributes MarkPaint(MarkKind kind, const std::string& colour);

// The outline of a mark of `shape` (a triangle pointing to the fainter side
// for a limit, whatever the shape) at (x, y), around `content` (XML), after
// `paint`: none for a mark of a group that paints it.
void DrawMark(SvgWriter& svg, MarkShape shape, MarkKind kind, double x, double y, std::string_view content,
              const SvgAttributes& paint = {});

// What an observation's marks tell when the pointer rests on them:
// "2024-10-12 17:50 UT: 2.9 (DEM01, method S)".
void AppendTip(std::string& text, const LightCurvePoint& o);

}  // namespace light_curve_picture
