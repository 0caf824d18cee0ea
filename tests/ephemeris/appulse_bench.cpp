// The appulse search without its screen: 365 positions of a comet, each
// against a full table of 250 objects.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "ephemeris/appulse.h"
#include "ephemeris/request.h"

namespace {

void AppulseSearch(benchmark::State& state) {
  CometRecord comet;
  comet.equinox = 1950;  // so that the elements are precessed at every step
  comet.perihelion_year = 1997;
  comet.perihelion_month = 4;
  comet.perihelion_day = 1.1;
  comet.perihelion_distance = 0.914;
  comet.eccentricity = 0.995;
  comet.arg_perihelion = 130.59;
  comet.ascending_node = 282.47;
  comet.inclination = 89.43;
  const OrbitSetup orbit = OrbitSetupFrom(comet);
  const ObservingSite site{50, 10, 0};
  TwilightLimits twilight{};
  const EphemerisRequest request = MakeEphemerisRequest({1, 1, 1997, 1, 365, 'U', 0, 0}, site, twilight);
  // Objects spread over the sky, a few of them on the comet's path.
  std::vector<DeepSkyObject> objects;
  for (int i = 0; i < static_cast<int>(kMaxDeepSkyObjects); ++i)
    objects.push_back({"X", (i * 7 % 240) / 10.0, (i * 13 % 180) - 90.0});
  int found = 0;
  for (auto _ : state) {
    const int dates = SearchAppulses(
        orbit, request, site, objects, 2, [](std::string_view) {}, [](std::string_view) {}, [&](const Appulse&) { ++found; },
        [](int) { return true; });
    benchmark::DoNotOptimize(dates);
  }
  state.counters["appulses"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(AppulseSearch)->Unit(benchmark::kMillisecond);

}  // namespace
