// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of a finder chart: the titles that tell what a star, an object
// or a position of the comet is when the pointer rests on it, and the
// labels of the grid, the dates and the field's width.
#pragma once

#include <string>

#include "chart/chart_field.h"
#include "chart/deep_sky_catalogue.h"
#include "chart/star_catalogue.h"

// "HIP 42556, mag 6.12, RA 8h 40m 50.3s, Dec +20° 32′ 33″ (2000.0)".
std::string StarTitle(const CatalogueStar& star);
// The names, the magnitude and the size where the catalogue has them, and the place.
std::string ObjectTitle(const DeepSkyEntry& object);
// The instant, the place and the magnitude of a position.
std::string CometTitle(const TrackPoint& p);

// "Dec 15", with the year in front when the track runs into another year.
std::string DateLabel(double mjd, bool with_year);

// A line of declination of the grid: "+20°", with the minutes when the
// lines are less than a degree apart.
std::string DecLabel(double dec, double step);
// A line of right ascension: "8h", with the minutes when the lines are
// less than 15 degrees apart.
std::string RaLabel(double ra, double step);

// "5°", "2.5°" or "30′".
std::string WidthText(double degrees);
