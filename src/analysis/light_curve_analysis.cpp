// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/light_curve_analysis.h"

#include <utility>

#include "astro/calendar.h"

LightCurveAnalysis AnalyseLightCurve(std::vector<LightCurvePoint> comet_points, const LightCurveSelection& selection,
                                     bool split, const OrbitSetup& orbit, double longitude_west) {
  const std::size_t count = comet_points.size();
  LightCurveAnalysis analysis{count,
                              SelectedPoints(std::move(comet_points), selection, longitude_west),
                              SelectionWords(selection),
                              MjdFromCenturies(orbit.t_peri),
                              {}};
  analysis.laws = FitLaws(analysis.points, orbit.n, split ? std::optional(analysis.perihelion) : std::nullopt);
  return analysis;
}
