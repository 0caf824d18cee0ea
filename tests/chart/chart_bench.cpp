// SPDX-License-Identifier: GPL-3.0-or-later
// Ten-degree finder charts from the installed stellarium-data, at sky
// positions from the thinnest to the densest: the zones of the field read,
// the deep-sky objects taken from the extract in the cache, the names and
// figures read, the picture drawn and written beside its name; with the
// limit the chart chooses and to magnitude 10.5. The measure they are held
// to, which a chart should not take more than four times: a read of the
// catalogue's four star files, as bytes alone and with every star placed.
// Apart from these, the first run's making of the deep-sky extract.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "chart/deep_sky_extract.h"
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

void ReadingEveryStarFile(benchmark::State& state) {
  std::size_t stars = 0;
  for (auto _ : state) {
    try {
      stars = ReadStars(kStellariumFolder, {{0, 0, 1}, 180}, 10.5, 23).stars.size();
    } catch (const CatalogueError& error) {
      state.SkipWithError(error.what());
      break;
    }
  }
  state.counters["stars"] = static_cast<double>(stars);
}
BENCHMARK(ReadingEveryStarFile)->Unit(benchmark::kMillisecond);

void ReadingTheStarFilesBytes(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int level = 0; level < kStarLevels; ++level)
      bytes += ReadWholeFile(StarFilePath(kStellariumFolder, level)).value_or("").size();
  }
  if (bytes == 0) state.SkipWithError("stellarium-data is not installed");
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ReadingTheStarFilesBytes)->Unit(benchmark::kMillisecond);

// range(0): the place; range(1): 1 for the limit the chart chooses, 0 for 10.5.
void FinderChartOfTenDegrees(benchmark::State& state) {
  const SkyPlace& place = kPlaces[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(std::string(place.name) + (state.range(1) ? "" : ", to 10.5"));
  ScratchDirectory dir;
  std::vector<TrackPoint> track;
  for (int i = 0; i < 30; ++i)
    track.push_back({60000.0 + i, std::fmod(place.ra + 0.1 * i + 360, 360), std::min(89.9, place.dec + 0.05 * i), 11,
                     "2023-02-25 18:00 UT", SkyDirection(place.ra + 90, 0)});
  ChartSkyChoices choices;
  if (!state.range(1)) choices.limit = 10.5;
  choices.years = 23;
  choices.cache_folder = dir.path() + "cache";
  const ChartField field = *FieldOfTrack(track, 10);
  std::size_t stars = 0;
  try {
    ReadChartSky(kStellariumFolder, field, choices);  // the extract made
  } catch (const CatalogueError& error) {
    state.SkipWithError(error.what());
    return;
  }
  for (auto _ : state) {
    FinderChart chart{"Test", "30 positions", "", field, track, ReadChartSky(kStellariumFolder, field, choices)};
    if (FinderChartPicture(chart).WriteTo(dir.path() + "chart.svg") != SvgFileOutcome::kWritten)
      state.SkipWithError("the chart was not written");
    stars = chart.sky.stars.size();
  }
  state.counters["stars"] = static_cast<double>(stars);
}
BENCHMARK(FinderChartOfTenDegrees)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kPlaces.size() - 1, 1), {1, 0}})
    ->Unit(benchmark::kMillisecond);

void MakingTheDeepSkyExtract(benchmark::State& state) {
  ScratchDirectory dir;
  for (auto _ : state) {
    try {
      EraseFile(DeepSkyExtractPath(dir.path() + "cache"));
      benchmark::DoNotOptimize(
          ReadDeepSkyObjects(DeepSkyFilePath(kStellariumFolder), {{1, 0, 0}, 7}, dir.path() + "cache"));
    } catch (const CatalogueError& error) {
      state.SkipWithError(error.what());
      break;
    }
  }
}
BENCHMARK(MakingTheDeepSkyExtract)->Unit(benchmark::kMillisecond);

}  // namespace
