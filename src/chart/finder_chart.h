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
#include "chart/chart_sky.h"
#include "platform/svg_writer.h"

// Everything a chart shows.
struct FinderChart {
  std::string comet;      // the title: "Tsuchinshan-ATLAS (C/2023 A3)"
  std::string positions;  // what the positions are: "10 positions 2024-10-12 to 2024-10-21, every day at 18:11 UT"
  std::string note;       // what the computation says of its elements, where it says something
  ChartField field;
  std::vector<TrackPoint> track;
  ChartSky sky;
};

// How many positions of the track the frame shows.
std::size_t PositionsInFrame(const FinderChart& chart);

// The picture of `chart`. Stars, objects and positions outside the frame
// are left out; the lines of the track and the figures are cut at the
// frame. Labels go where they cover no other label, star, mark or the
// track: the dates first, then the stars' names by brightness, the
// constellations, the objects' names by brightness; what does not fit is
// left out.
SvgWriter FinderChartPicture(const FinderChart& chart);
