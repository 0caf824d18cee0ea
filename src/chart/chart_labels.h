// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of a finder chart and their places: each label's box on the
// picture, the places beside a mark where it may go, and the space that
// lets a label in only where it covers no other label, no star disc, no
// mark and no line it was told of.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_field.h"

// The size of the picture's letters, in pixels.
inline constexpr double kChartFontSize = 11;

// A label of the chart: drawn twice, a white halo under black letters, so
// that it reads over the grid and the figures.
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
// The width of a text of the picture's letters, on the safe side.
double TextWidth(std::string_view utf8);

// The label beside a point at `distance`, on the side `direction` (a unit
// vector of the picture) points to.
ChartLabel LabelBeside(ChartFrame::Point p, ChartFrame::Point direction, double distance, std::string text);

// The eight sides of a mark a label may stand on, the right first, as
// atlases put their names.
extern const std::array<ChartFrame::Point, 8> kLabelSides;

// The places of the labels: a label is drawn only where it covers no label
// drawn before it and nothing it was told to keep clear, inside the
// bounds, so that nothing it names is hidden.
class LabelSpace {
 public:
  explicit LabelSpace(LabelBox bounds);
  // What no label may cover: a mark's box, a disc, a line of the given
  // half width.
  void Block(const LabelBox& box);
  void BlockDisc(ChartFrame::Point centre, double radius);
  void BlockLine(ChartFrame::Point a, ChartFrame::Point b, double half_width);
  // Whether a label may stand in the box.
  bool Free(const LabelBox& box) const;
  // True, and the box taken, when it is free.
  bool Take(const LabelBox& box);
  // The first of the labels beside `p` (on each of `sides`, at each of
  // `distances`) that is free, taken; nothing when none is.
  std::optional<ChartLabel> TakeBeside(ChartFrame::Point p, std::span<const ChartFrame::Point> sides,
                                       std::span<const double> distances, const std::string& text);
  // Whether the line from a to b crosses no label taken and no line kept
  // clear (a leader to a label may pass over a star).
  bool Clear(ChartFrame::Point a, ChartFrame::Point b) const;

 private:
  struct Disc {
    ChartFrame::Point centre;
    double radius;
  };
  struct Line {
    ChartFrame::Point a, b;
    double half_width;
  };
  enum class Kind { kBox, kDisc, kLine };
  struct Item {
    Kind kind;
    std::size_t index;  // in the list of its kind
  };
  void File(const LabelBox& reach, Item item);
  // The cell of the index that holds a point.
  int Column(double x) const;
  int Row(double y) const;

  LabelBox bounds_;
  std::vector<LabelBox> boxes_;
  std::vector<Disc> discs_;
  std::vector<Line> lines_;
  int columns_, rows_;
  std::vector<std::vector<Item>> cells_;
};
