// SPDX-License-Identifier: GPL-3.0-or-later
// The marks of the observations in the panels of the light curve's picture,
// as many as its pixels can show, whatever the number of estimates: in a
// large curve each marked observer's estimates of one night are one mark at
// their median with a bar over their range, and so are the other observers'
// together, whose marks are alike anyway; and marks of one paint that fall on
// the same pixel are drawn once, saying in their tip how many they are. The
// marks of one paint share one group that carries it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/light_curve_analysis.h"
#include "analysis/light_curve_marks.h"
#include "analysis/light_curve_panel.h"
#include "platform/svg_writer.h"

namespace light_curve_picture {

// Above this many estimates in a panel, the estimates of one night are one
// mark for each marked observer and one for the others.
inline constexpr std::size_t kMostSingleMarks = 5000;

// Estimates drawn as one mark: one alone, or in a large curve those of one
// night, of one marked observer or of the others, of one kind, on one side
// of perihelion.
struct EstimateSet {
  std::size_t begin, end;  // of its points' indices in EstimateSets::order
  std::size_t style;       // into kMarkStyles
  MarkKind kind;
  bool after_perihelion;  // of the law after perihelion, in a split analysis
};

struct EstimateSets {
  bool by_night;                   // whether the sets are nights
  std::vector<std::size_t> order;  // the points' indices, set after set, the oldest first in each
  std::vector<EstimateSet> sets;   // in the order of their oldest points
};
// The sets of the selected points of `analysis`: nights of its site when
// they are more than kMostSingleMarks.
EstimateSets SetsOfEstimates(const LightCurveAnalysis& analysis, const ObserverMarks& marks);

// The marks of `sets` in the panel `frame`, at their points' values `x`
// along its bottom and magnitudes `y`; with `by_side`, those of either side
// of perihelion in the colour of its law.
void DrawPanelMarks(SvgWriter& svg, const Frame& frame, const EstimateSets& sets, const LightCurveAnalysis& analysis,
                    const std::vector<double>& x, const std::vector<double>& y, bool by_side);

}  // namespace light_curve_picture
