// SPDX-License-Identifier: GPL-3.0-or-later
// The legend of the light curve's picture, below the panels where it hides
// no point: the laws with their errors, the observers' marks with their
// counts, and what the marks mean: their kinds, and where they say so, the
// sides of perihelion and the nights. The season's picture, which draws the
// same marks over the law of the elements, takes it too, without a fitted
// law, and without its marks' kinds when it has no estimate.
#pragma once

#include <cstddef>

#include "analysis/light_curve_analysis.h"
#include "analysis/light_curve_marks.h"
#include "analysis/light_curve_panel_marks.h"
#include "elements/comet_record.h"
#include "platform/svg_writer.h"

namespace light_curve_picture {

inline constexpr double kLegendRow = 22;

// The rows the legend takes.
std::size_t LegendRows(const LightCurveAnalysis& analysis, const ObserverMarks& marks, const EstimateSets& sets);

// The legend, its first row's text at `top`.
void DrawLegend(SvgWriter& svg, double top, const CometRecord& comet, const LightCurveAnalysis& analysis,
                const ObserverMarks& marks, const EstimateSets& sets);

}  // namespace light_curve_picture
