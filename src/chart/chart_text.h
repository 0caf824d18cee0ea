// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of a finder chart: the titles that tell what a star, an object
// or a position of the comet is when the pointer rests on it, and the
// labels of the grid, the dates and the field's width.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/chart_field.h"
#include "chart/deep_sky_catalogue.h"
#include "chart/star_catalogue.h"
#include "chart/star_names.h"

// Stars brighter than this are labelled with their proper name, where they
// have one; the others with their letter or number.
inline constexpr double kNamedStarMagnitude = 4;

// "Alpheratz, α And, 21 And, HIP 677, mag 2.07, RA 0h 08m 23.3s, Dec +29°
// 05′ 26″ (2000.0)"; `name` is null for a star without names.
std::string StarTitle(const CatalogueStar& star, const StarName* name);
// What the chart may write beside a star, the first that fits: the proper
// name of a bright one ("Alpheratz"), then its Bayer letter ("α", "γ¹") or
// else its Flamsteed number ("21").
std::vector<std::string> StarLabels(const StarName& name, double magnitude);
// The names, the magnitude and the size where the catalogue has them, and the place.
std::string ObjectTitle(const DeepSkyEntry& object);
// The instant, the place, the magnitude and, where it is known, the
// position angle of the tail.
std::string CometTitle(const TrackPoint& p, std::optional<double> tail_angle);

// "Dec 15 · 11.2m", with the year in front when the track runs into
// another year.
std::string DateLabel(double mjd, bool with_year, double magnitude);

// A line of declination of the grid: "+20°", with the minutes when the
// lines are less than a degree apart.
std::string DecLabel(double dec, double step);
// A line of right ascension: "8h", with the minutes when the lines are
// less than 15 degrees apart.
std::string RaLabel(double ra, double step);

// "5°", "2.5°" or "30′".
std::string WidthText(double degrees);
