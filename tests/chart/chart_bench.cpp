// SPDX-License-Identifier: GPL-3.0-or-later
// A ten-degree finder chart to magnitude 10.5 from the installed
// stellarium-data, at sky positions from the thinnest to the densest: the
// zones of the field read, the deep-sky catalogue inflated and searched, the
// picture drawn and written beside its name. It should take under 200 ms
// wherever the chart lies.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "chart/finder_chart.h"
#include "platform/test_doubles.h"

namespace {

struct SkyPlace {
  const char* name;
  double ra, dec;
};
constexpr std::array<SkyPlace, 5> kPlaces = {{{"galactic pole (Coma)", 192.9, 27.1},
                                              {"Beehive", 130.1, 19.7},
                                              {"north pole", 0, 89.5},
                                              {"RA 0 h", 0, 0},
                                              {"galactic centre (Sagittarius)", 266.4, -29.0}}};

void FinderChartOfTenDegrees(benchmark::State& state) {
  const SkyPlace& place = kPlaces[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(place.name);
  ScratchDirectory dir;
  std::vector<TrackPoint> track;
  for (int i = 0; i < 30; ++i)
    track.push_back({60000.0 + i, std::fmod(place.ra + 0.1 * i + 360, 360), std::min(89.9, place.dec + 0.05 * i), 11,
                     "2023-02-25 18:00 UT"});
  std::size_t stars = 0;
  for (auto _ : state) {
    FinderChart chart{"Test", "30 positions", *FieldOfTrack(track, 10), 10.5, track, {}, {}};
    const SkyCap cap = CapOfField(chart.field);
    try {
      chart.stars = ReadStars(kStellariumFolder, cap, chart.limit, 23);
      chart.objects = ReadDeepSkyFile(DeepSkyFilePath(kStellariumFolder), cap);
    } catch (const CatalogueError& error) {
      state.SkipWithError(error.what());
      break;
    }
    if (FinderChartPicture(chart).WriteTo(dir.path() + "chart.svg") != SvgFileOutcome::kWritten)
      state.SkipWithError("the chart was not written");
    stars = chart.stars.size();
  }
  state.counters["stars"] = static_cast<double>(stars);
}
BENCHMARK(FinderChartOfTenDegrees)->DenseRange(0, kPlaces.size() - 1)->Unit(benchmark::kMillisecond);

}  // namespace
