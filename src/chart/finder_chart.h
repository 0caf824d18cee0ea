// SPDX-License-Identifier: GPL-3.0-or-later
// The finder chart: the comet's track over the stars and the deep-sky
// objects of its field, as observers star-hop to a faint comet. Gnomonic,
// north up and east to the left, black on white so that it prints; drawn as
// an SVG picture in which every star, object and position of the comet tells
// what it is when the pointer rests on it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "chart/chart_field.h"
#include "chart/deep_sky_catalogue.h"
#include "chart/star_catalogue.h"
#include "platform/svg_writer.h"

// Everything a chart shows.
struct FinderChart {
  std::string comet;      // the title: "Tsuchinshan-ATLAS (C/2023 A3)"
  std::string positions;  // what the positions are: "at 18:11 UT"
  ChartField field;
  double limit;  // the faintest star magnitude drawn
  std::vector<TrackPoint> track;
  std::vector<CatalogueStar> stars;
  std::vector<DeepSkyEntry> objects;
};

// How many positions of the track the frame shows.
std::size_t PositionsInFrame(const FinderChart& chart);

// The picture of `chart`. Stars, objects and positions outside the frame
// are left out; the track's line is cut at the frame.
SvgWriter FinderChartPicture(const FinderChart& chart);
