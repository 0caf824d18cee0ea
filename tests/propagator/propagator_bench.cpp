// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of a comet's motion under the planets against that of its conic:
// a year of integration, from the state at the epoch to the state a year on,
// for comets of the kinds of a list, beside one KeplerPosition of the same
// comets. The goal: a year costs no more than 400 KeplerPosition.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "astro/kepler.h"
#include "propagator/comet_motion.h"

namespace {

void IgnoreLine(std::string_view) {}

struct Kind {
  double q, e, inclination;
};
// A Jupiter-family comet at 1.5 AU, a main-belt comet at 2.6 AU, a
// Centaur at 6 AU and a long-period comet coming in from 5 AU.
constexpr std::array<Kind, 4> kKinds = {{{1.5, 0.55, 10}, {2.6, 0.15, 5}, {6.0, 0.3, 15}, {1.2, 0.999, 80}}};
constexpr double kEpoch = 60000;  // 2023 February 25

StateVector AtEpoch(const Kind& kind) {
  // Half a year from perihelion.
  return KeplerPosition(0, 180 / 36525.0, kind.q, kind.e, GaussianVectors(80, kind.inclination, 120), IgnoreLine);
}

void KeplerPositionOfAComet(benchmark::State& state) {
  const Kind& kind = kKinds[static_cast<std::size_t>(state.range(0))];
  const Matrix3 pqr = GaussianVectors(80, kind.inclination, 120);
  double t = 0.001;
  for (auto _ : state) {
    benchmark::DoNotOptimize(KeplerPosition(0, t, kind.q, kind.e, pqr, IgnoreLine));
    t += 1 / 36525.0;
  }
}
BENCHMARK(KeplerPositionOfAComet)->DenseRange(0, 3);

void IntegrateAYear(benchmark::State& state) {
  const PlanetTable* planets = InstalledPlanetTable();
  if (planets == nullptr) {
    state.SkipWithError(PlanetTableProblem().c_str());
    return;
  }
  const StateVector start = AtEpoch(kKinds[static_cast<std::size_t>(state.range(0))]);
  for (auto _ : state) {
    // The planets' fields afresh for every comet, as for the first of a list.
    PlanetFields fields(*planets);
    CometMotion motion(fields, kEpoch, start);
    benchmark::DoNotOptimize(motion.At(kEpoch + 365.25));
  }
}
BENCHMARK(IntegrateAYear)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
