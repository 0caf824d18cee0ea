// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of a light curve of 100,000 estimates, as an archive of a
// great comet holds them: the selection of a window, some observers and
// methods and one estimate per observer and night, and the law fitted to it
// once, and before and after perihelion apart. The positions are given.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/light_curve_analysis.h"
#include "astro/calendar.h"

namespace {

constexpr int kEstimates = 100000;

// Four years of estimates by 300 observers, several a night, around a
// perihelion at the second year's end.
std::vector<LightCurvePoint> ArchiveOfEstimates(OrbitSetup& orbit) {
  const double first = MjdFromDate(1, 1, 1995, 0), perihelion = first + 730;
  orbit.t_peri = CenturiesFromMjd(perihelion);
  orbit.n = 4;
  std::vector<LightCurvePoint> points;
  for (int i = 0; i < kEstimates; ++i) {
    LightCurvePoint o{};
    o.mjd = first + 1461.0 * i / kEstimates;
    o.observer = "OB" + std::to_string(100 + i * 7919 % 300);
    o.method = "SBMIE"[i % 5];
    o.aperture = 5.0 * (1 + i % 4);
    o.uncertain = i % 11 == 0;
    o.upper_limit = i % 37 == 0;
    const double r = 0.9 + std::fabs(o.mjd - perihelion) / 200, delta = 1.3 + 0.5 * std::sin(o.mjd / 90);
    o.position.sun_distance = r;
    o.position.earth_distance = delta;
    o.magnitude = -1 + 5 * std::log10(delta) + 10 * std::log10(r) + 0.3 * std::sin(i * 2.4);
    o.reduced = o.magnitude - 5 * std::log10(delta);
    points.push_back(o);
  }
  return points;
}

void LightCurveAnalysisOfAHundredThousandEstimates(benchmark::State& state) {
  OrbitSetup orbit;
  const std::vector<LightCurvePoint> points = ArchiveOfEstimates(orbit);
  LightCurveSelection selection;
  if (state.range(0)) {
    selection.from = CalendarDate{1, 3, 1995, 0};
    selection.to = CalendarDate{31, 10, 1998, 0};
    for (int code = 100; code < 250; ++code) selection.observers.push_back("OB" + std::to_string(code));
    selection.methods = "SBM";
    selection.no_uncertain = true;
    selection.one_per_night = true;
  }
  for (auto _ : state) {
    const LightCurveAnalysis analysis = AnalyseLightCurve(points, selection, state.range(1) != 0, orbit, -13.4);
    benchmark::DoNotOptimize(analysis.laws);
  }
  state.SetItemsProcessed(state.iterations() * kEstimates);
}
// Every estimate, or the selection; one law, or two.
BENCHMARK(LightCurveAnalysisOfAHundredThousandEstimates)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
