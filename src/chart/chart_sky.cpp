// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_sky.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "chart/deep_sky_extract.h"

namespace {

// The largest tenth of a magnitude below `magnitude`. The files' magnitudes
// are whole millimagnitudes, and so are the tenths.
double TenthBelow(double magnitude) {
  const double millimagnitudes = std::round(magnitude * 1000);
  return std::floor((millimagnitudes - 1) / 100) / 10;
}

bool InFrame(const ChartField& field, const ChartFrame& frame, double ra, double dec) {
  const std::optional<ChartFrame::Point> p = frame.At(field, SkyDirection(ra, dec));
  return p && frame.Inside(*p);
}

// The stars of the frame to the limit asked for, or without one to the
// faintest tenth that keeps kMostChartStars of them. The levels come in
// order of brightness, so once the frame holds too many stars a fainter
// level is read only down to the limit found so far.
void ReadFrameStars(std::string_view folder, const ChartField& field, const ChartSkyChoices& choices, ChartSky& sky) {
  const ChartFrame frame = FrameOfChart(field);
  const SkyCap cap = CapOfField(field);
  sky.limit = choices.limit.value_or(kFaintestStars);
  const auto brighter = [](const CatalogueStar& a, const CatalogueStar& b) { return a.magnitude < b.magnitude; };
  for (int level = 0; level < kStarLevels; ++level) {
    const StarsRead read = ReadStarFile(StarFilePath(folder, level), level, cap, sky.limit, choices.years);
    sky.skipped_stars += read.skipped;
    for (const CatalogueStar& star : read.stars)
      if (InFrame(field, frame, star.ra, star.dec)) sky.stars.push_back(star);
    if (choices.limit || sky.stars.size() <= kMostChartStars) continue;
    std::nth_element(sky.stars.begin(), sky.stars.begin() + kMostChartStars, sky.stars.end(), brighter);
    sky.limit = TenthBelow(sky.stars[kMostChartStars].magnitude);
    std::erase_if(sky.stars, [&](const CatalogueStar& star) { return star.magnitude > sky.limit; });
  }
}

void ReadObjects(std::string_view folder, const ChartField& field, const ChartSkyChoices& choices, ChartSky& sky) {
  const ChartFrame frame = FrameOfChart(field);
  sky.object_limit = sky.limit + kObjectsFainterBy;
  DeepSkyCatalogue catalogue = ReadDeepSkyObjects(DeepSkyFilePath(folder), CapOfField(field), choices.cache_folder);
  sky.skipped_objects = catalogue.skipped;
  for (DeepSkyEntry& object : catalogue.entries)
    if (ObjectMagnitude(object) <= sky.object_limit && InFrame(field, frame, object.ra, object.dec))
      sky.objects.push_back(std::move(object));
}

void ReadFigures(std::string_view folder, const ChartField& field, const ChartSkyChoices& choices, ChartSky& sky) {
  const std::vector<ConstellationFigure> figures = ReadConstellationFigures(folder);
  SkyCap cap = CapOfField(field);
  cap.radius += kLongestFigureLine;
  // Damaged records among them are those of the frame's read, said there.
  const StarsRead read = ReadStars(folder, cap, kFaintestFigureStar, choices.years);
  // A double star's components share a number: the brighter is the star.
  std::unordered_map<std::uint32_t, CatalogueStar> of_hip;
  for (const CatalogueStar& star : read.stars) {
    if (star.hip == 0) continue;
    const auto [at, added] = of_hip.emplace(star.hip, star);
    if (!added && star.magnitude < at->second.magnitude) at->second = star;
  }
  for (const ConstellationFigure& figure : figures) {
    ChartFigure chart_figure{figure.abbreviation, {}};
    for (const auto& [from, to] : figure.lines) {
      const auto a = of_hip.find(from), b = of_hip.find(to);
      if (a != of_hip.end() && b != of_hip.end()) chart_figure.lines.push_back({a->second, b->second});
    }
    if (!chart_figure.lines.empty()) sky.figures.push_back(std::move(chart_figure));
  }
}

}  // namespace

double ObjectMagnitude(const DeepSkyEntry& object) {
  return object.magnitude.value_or(kFaintestStars + kObjectsFainterBy);
}

ChartSky ReadChartSky(std::string_view folder, const ChartField& field, const ChartSkyChoices& choices) {
  ChartSky sky;
  ReadFrameStars(folder, field, choices, sky);
  ReadObjects(folder, field, choices, sky);
  if (choices.names) {
    std::vector<std::uint32_t> hips;
    for (const CatalogueStar& star : sky.stars)
      if (star.hip != 0) hips.push_back(star.hip);
    std::sort(hips.begin(), hips.end());
    sky.names = ReadStarNames(folder, hips);
  }
  if (choices.figures) ReadFigures(folder, field, choices, sky);
  return sky;
}
