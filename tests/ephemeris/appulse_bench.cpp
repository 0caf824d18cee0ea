// SPDX-License-Identifier: GPL-3.0-or-later
// The appulse search without its screen: 365 positions of a comet, each
// against a full table of 250 objects, alone and with its list written.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/appulse.h"
#include "ephemeris/request.h"
#include "platform/record_file.h"
#include "platform/test_doubles.h"

namespace {

struct Search {
  OrbitSetup orbit;
  ObservingSite site{50, 10, 0};
  EphemerisRequest request;
  std::vector<DeepSkyObject> objects;
};

Search HaleBoppSearch() {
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
  Search s;
  s.orbit = OrbitSetupFrom(comet);
  TwilightLimits twilight{};
  s.request = MakeEphemerisRequest({1, 1, 1997, 1, 365, 'U', 0, 0}, s.site, twilight);
  // Objects spread over the sky, a few of them on the comet's path.
  for (int i = 0; i < static_cast<int>(kMaxDeepSkyObjects); ++i)
    s.objects.push_back({"X", (i * 7 % 240) / 10.0, (i * 13 % 180) - 90.0});
  return s;
}

void AppulseSearch(benchmark::State& state) {
  const Search s = HaleBoppSearch();
  int found = 0;
  for (auto _ : state) {
    const int dates = SearchAppulses(
        s.orbit, s.request, s.site, s.objects, 2, [](std::string_view) {}, [](std::string_view) {},
        [&](const Appulse&) { ++found; }, [](int) { return true; });
    benchmark::DoNotOptimize(dates);
  }
  state.counters["appulses"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(AppulseSearch)->Unit(benchmark::kMillisecond);

// The whole search as " Find Appulses " makes it, with its list written to
// a file: few appulses, and the thousands of a comet that crosses a crowded
// objects file (distances beyond the configuration's 20 deg stand in for
// one). The search with thousands of lines is to cost at most twice the
// one with few; wall time, as the list's cost is in the file system.
void AppulseList(benchmark::State& state) {
  const Search s = HaleBoppSearch();
  const double limit = static_cast<double>(state.range(0)) / 10;
  const ScratchDirectory dir;
  const std::string path = dir.path() + "Encount.txt";
  int found = 0;
  for (auto _ : state) {
    EncounterList list;
    if (!list.Start(path)) state.SkipWithError("no list can be made");
    SearchAppulses(
        s.orbit, s.request, s.site, s.objects, limit, [](std::string_view) {}, [](std::string_view) {},
        [&](const Appulse& appulse) {
          ++found;
          list.Add(appulse, "Hale-Bopp                       ", "C/1995 O1   ");
        },
        [](int) { return true; });
    if (!list.Commit()) state.SkipWithError("the list was not written");
  }
  state.counters["appulses"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
// About 50, 3,677 and 13,200 appulses.
BENCHMARK(AppulseList)->Arg(20)->Arg(258)->Arg(464)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
