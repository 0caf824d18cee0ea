// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/light_curve_analysis.h"

#include <algorithm>
#include <map>
#include <utility>

#include "astro/calendar.h"

LightCurveAnalysis AnalyseLightCurve(std::vector<LightCurvePoint> comet_points, const LightCurveSelection& selection,
                                     bool split, const OrbitSetup& orbit, double longitude_west) {
  std::map<std::string, std::size_t> counts;
  for (const LightCurvePoint& o : comet_points) ++counts[o.observer];
  std::vector<std::pair<std::string, std::size_t>> ranked(counts.begin(), counts.end());
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::string> observers;
  observers.reserve(ranked.size());
  for (auto& [code, estimates] : ranked) observers.push_back(std::move(code));
  const std::size_t count = comet_points.size();
  LightCurveAnalysis analysis{count,
                              std::move(observers),
                              SelectedPoints(std::move(comet_points), selection, longitude_west),
                              SelectionWords(selection),
                              MjdFromCenturies(orbit.t_peri),
                              longitude_west,
                              {}};
  analysis.laws = FitLaws(analysis.points, orbit.n, split ? std::optional(analysis.perihelion) : std::nullopt);
  return analysis;
}
