// SPDX-License-Identifier: GPL-3.0-or-later
// The RA/Dec grid of a finder chart: lines of right ascension and
// declination at round steps, as many as the field's width allows, and
// their labels, the declinations at the frame's left edge and the right
// ascensions below its bottom edge.
#pragma once

#include <vector>

#include "chart/chart_field.h"
#include "chart/chart_labels.h"

struct GridLines {
  std::vector<std::vector<ChartFrame::Point>> lines;  // points of the picture, near the frame
  std::vector<ChartLabel> labels;
};

GridLines ChartGrid(const ChartField& field, const ChartFrame& frame);
