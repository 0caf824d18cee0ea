// SPDX-License-Identifier: GPL-3.0-or-later
// A whole ephemeris run as the menu starts it, 365 positions in twilight
// mode, with the run screen written to the screen model (the terminal aside).
#include <benchmark/benchmark.h>

#include "ephemeris/run.h"
#include "hale_bopp_run.h"
#include "platform/test_doubles.h"
#include "screen/colours.h"

namespace {

void EphemerisRun365(benchmark::State& state) {
  ApplyScheme("C");
  RequestHaleBoppRun365();
  KeyScript no_keys;  // the run polls the keyboard once a position
  for (auto _ : state) {
    RunEphemeris();
    benchmark::DoNotOptimize(EphemerisTable);
  }
  state.SetItemsProcessed(state.iterations() * CurrentRequest.iterations);
}
BENCHMARK(EphemerisRun365)->Unit(benchmark::kMillisecond);

}  // namespace
