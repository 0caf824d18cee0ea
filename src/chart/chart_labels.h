// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of a finder chart and their places: each label's box on the
// picture, the place beside a mark where it is put, and the space that
// lets a label in only where it overprints nothing.
#pragma once

#include <string>
#include <vector>

#include "chart/chart_field.h"

// The size of the picture's letters, in pixels.
inline constexpr double kChartFontSize = 11;

// A label of the chart: drawn twice, a white halo under black letters, so
// that it reads over the stars and the grid.
struct ChartLabel {
  ChartFrame::Point at;
  std::string anchor;  // the SVG text-anchor: "start", "middle" or "end"
  std::string text;
};

// A label's box on the picture, in pixels.
struct LabelBox {
  double left, top, right, bottom;
};

// The box of a label whose baseline starts, ends or is centred at its point.
LabelBox BoxOf(const ChartLabel& label);
// The square box of the mark of radius `r` at `p`.
LabelBox BoxAround(ChartFrame::Point p, double r);

// The label beside a point at `distance`, on the side `direction` (a unit
// vector of the picture) points to.
ChartLabel LabelBeside(ChartFrame::Point p, ChartFrame::Point direction, double distance, std::string text);

// The places of the labels: a label is drawn only where it covers no label
// drawn before it and no mark it was told of, inside the bounds, so that
// dates and names never overprint one another.
class LabelSpace {
 public:
  explicit LabelSpace(LabelBox bounds) : bounds_(bounds) {}
  // A mark that no label may cover.
  void Block(const LabelBox& box) { taken_.push_back(box); }
  // True, and the box taken, when it is free.
  bool Take(const LabelBox& box);

 private:
  LabelBox bounds_;
  std::vector<LabelBox> taken_;
};
