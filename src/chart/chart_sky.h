// SPDX-License-Identifier: GPL-3.0-or-later
// What a finder chart shows of the sky, read from stellarium-data's files:
// the stars of the frame down to a limit that keeps the chart readable at
// any width, the deep-sky objects to a limit of their own tied to it, the
// stars' names and the constellation figures.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_field.h"
#include "chart/deep_sky_catalogue.h"
#include "chart/star_catalogue.h"
#include "chart/star_names.h"

// The catalogues are complete to about V 10.5; fainter stars would be a
// few Hipparcos ones without the others.
inline constexpr double kFaintestStars = 10.5;
// Without a limit asked for, the stars are drawn down to the faintest tenth
// of a magnitude at which the frame holds at most this many: a wide field
// shows the brighter stars an observer finds it by, a narrow one all.
inline constexpr std::size_t kMostChartStars = 1500;
// Deep-sky objects are drawn this many magnitudes fainter than the stars,
// as their light is spread over their size; an object of no known
// magnitude only on a chart to the catalogue's faintest stars.
inline constexpr double kObjectsFainterBy = 3;

// Every star of the western figures is brighter than this (the faintest
// is 6.65), so the figures take their stars from the two brightest levels;
// no line is longer than this (the longest is 21.9 degrees), so the stars
// that far around the field bring every line that crosses it.
inline constexpr double kFaintestFigureStar = 7;
inline constexpr double kLongestFigureLine = 25;

struct ChartSkyChoices {
  std::optional<double> limit;  // the faintest stars; none: chosen as above
  bool names = true;
  bool figures = true;
  double years = 0;          // when the stars stand where they are drawn: Julian years after J2000.0
  std::string cache_folder;  // where the deep-sky extract is kept (ChartCacheFolder); empty for none
};

// A line of a constellation figure, between two stars of the catalogue.
struct FigureLine {
  CatalogueStar from, to;
};
struct ChartFigure {
  std::string abbreviation;  // "UMa"
  std::vector<FigureLine> lines;
};

struct ChartSky {
  double limit = kFaintestStars;  // the faintest stars drawn
  double object_limit = kFaintestStars + kObjectsFainterBy;
  std::vector<CatalogueStar> stars;   // those of the frame
  std::vector<DeepSkyEntry> objects;  // those of the frame, to object_limit
  StarNames names;                    // none when they were not asked for
  // The figures with a line near the field, each line with both its stars;
  // none when they were not asked for.
  std::vector<ChartFigure> figures;
  // Star and deep-sky records left out as damaged (StarsRead, DeepSkyCatalogue).
  std::size_t skipped_stars = 0, skipped_objects = 0;
};

// The sky of `field` from the catalogues in `folder`. Throws CatalogueError
// when a file is missing, of another version or damaged.
ChartSky ReadChartSky(std::string_view folder, const ChartField& field, const ChartSkyChoices& choices);

// The magnitude of an object as the limits take it.
double ObjectMagnitude(const DeepSkyEntry& object);
