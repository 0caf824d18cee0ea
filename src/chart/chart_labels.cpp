// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

using Point = ChartFrame::Point;

// The advances of the printable ASCII characters in DejaVu Sans, the
// picture's first font (Helvetica and Arial, its stand-ins, are narrower),
// in ems; any other character counts as wide as the widest of its range:
// Latin-1 and Greek letters, or anything beyond them.
constexpr std::array<double, 95> kAsciiWidths = {
    0.318, 0.401, 0.46,  0.838, 0.636, 0.95,  0.78,  0.275, 0.39,  0.39,  0.5,   0.838, 0.318, 0.361, 0.318, 0.337,
    0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.337, 0.337, 0.838, 0.838, 0.838, 0.531,
    1.0,   0.684, 0.686, 0.698, 0.77,  0.632, 0.575, 0.775, 0.752, 0.295, 0.295, 0.656, 0.557, 0.863, 0.748, 0.787,
    0.603, 0.787, 0.695, 0.635, 0.611, 0.732, 0.684, 0.989, 0.685, 0.611, 0.685, 0.39,  0.337, 0.39,  0.838, 0.5,
    0.5,   0.613, 0.635, 0.55,  0.635, 0.615, 0.352, 0.635, 0.634, 0.278, 0.278, 0.579, 0.278, 0.974, 0.634, 0.612,
    0.635, 0.635, 0.411, 0.521, 0.392, 0.634, 0.592, 0.818, 0.592, 0.592, 0.525, 0.636, 0.337, 0.636, 0.838};
constexpr double kTwoByteWidth = 0.7;
constexpr double kWiderWidth = 1;
// The side of a cell of the index by which a label finds what lies near it.
constexpr double kCellSize = 24;

// The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x =
// 10 leaves room for another that begins at 10.
bool Overlap(const LabelBox& a, const LabelBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Clamping the centre to the box gives the box's nearest point to it, and the squared distance to
// that point is compared with the squared radius, without a root. A centre inside the box has
// distance 0 and meets it at any positive radius; a disc that just touches an edge does not.
bool DiscMeetsBox(Point c, double r, const LabelBox& box) {
  const double dx = c.x - std::clamp(c.x, box.left, box.right), dy = c.y - std::clamp(c.y, box.top, box.bottom);
  return dx * dx + dy * dy < r * r;
}

// Whether the line from a to b crosses the box (the slab method).
bool LineMeetsBox(Point a, Point b, const LabelBox& box) {
  // The part of the line still inside the box, as fractions of the way from a (0) to b (1). Each
  // slab narrows it, and the line misses once nothing is left: from (0, 0) to (10, 10), a box of x
  // 4 to 6 and y 7 to 9 gives 0.4 to 0.6, then 0.7 to 0.9, so enter 0.7 passes leave 0.6.
  double enter = 0, leave = 1;
  const auto slab = [&](double from, double change, double low, double high) {
    // A line parallel to the slab would divide by zero; it is either within the slab all along or
    // never. The limits are inclusive, so running along an edge counts as crossing, unlike in
    // Overlap.
    if (change == 0) return from >= low && from <= high;
    double t0 = (low - from) / change, t1 = (high - from) / change;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    return enter <= leave;
  };
  return slab(a.x, b.x - a.x, box.left, box.right) && slab(a.y, b.y - a.y, box.top, box.bottom);
}

// Which side of the line from a to b the point c lies on.
double Side(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Each line must have its ends strictly on opposite sides of the other. A product of zero, where
// an end lies on the other line or the two share an end, is no crossing.
bool LinesCross(Point a, Point b, Point c, Point d) {
  return Side(a, b, c) * Side(a, b, d) < 0 && Side(c, d, a) * Side(c, d, b) < 0;
}

LabelBox Grown(const LabelBox& box, double by) {
  return {box.left - by, box.top - by, box.right + by, box.bottom + by};
}

}  // namespace

// The picture's y grows downwards, so a negative second number is a side above the mark.
const std::array<Point, 8> kLabelSides = {
    {{1, 0}, {-1, 0}, {0.7071, -0.7071}, {0.7071, 0.7071}, {-0.7071, -0.7071}, {-0.7071, 0.7071}, {0, -1}, {0, 1}}};

double TextWidth(std::string_view utf8) {
  double ems = 0;
  for (const char c : utf8) {
    // Where char is signed, a lead byte would be negative and fail the comparisons below. Only
    // lead bytes add a width for characters beyond ASCII; continuation bytes (0x80 to 0xBF) and
    // control characters add nothing. "γ¹" is two two-byte characters: 1.4 ems, or 15.4 pixels.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F)
      ems += kAsciiWidths[byte - 0x20];
    else if (byte >= 0xC0)
      ems += byte < 0xE0 ? kTwoByteWidth : kWiderWidth;
  }
  return ems * kChartFontSize;
}

LabelBox BoxOf(const ChartLabel& label) {
  const double width = TextWidth(label.text);
  const double left = label.anchor == "start" ? label.at.x
                      : label.anchor == "end" ? label.at.x - width
                                              : label.at.x - width / 2;
  // The label's y is its baseline, not its top: at a baseline of 100 the box runs from 90 to 103,
  // the lower 3 pixels for descenders, with a pixel to spare at either end.
  return {left - 1, label.at.y - kChartFontSize + 1, left + width + 1, label.at.y + 3};
}

ChartLabel LabelBeside(Point p, Point direction, double distance, std::string text) {
  const Point at{p.x + direction.x * distance, p.y + direction.y * distance};
  // The threshold lies between 0 and 0.7071, so the diagonals of kLabelSides start or end at the
  // point and only the places straight above and below are centred.
  const std::string anchor = direction.x > 0.35 ? "start" : direction.x < -0.35 ? "end" : "middle";
  // The text's middle stands level with the point the direction gives.
  const double baseline = at.y + direction.y * kChartFontSize / 2 + kChartFontSize * 0.35;
  return {{at.x, baseline}, anchor, std::move(text)};
}

// At least one column and one row are kept even for empty bounds, so that Column and Row have a
// valid cell to clamp to. A width of 100 pixels takes 5 columns, the last one partly outside.
LabelSpace::LabelSpace(LabelBox bounds)
    : bounds_(bounds),
      columns_(std::max(1, static_cast<int>(std::ceil((bounds.right - bounds.left) / kCellSize)))),
      rows_(std::max(1, static_cast<int>(std::ceil((bounds.bottom - bounds.top) / kCellSize)))),
      cells_(static_cast<std::size_t>(columns_ * rows_)) {}

int LabelSpace::Column(double x) const {
  // Clamping puts whatever lies beyond the bounds into the edge cells. It also catches the right
  // edge itself: at a width of 48 there are 2 columns, and 48 / 24 = 2 becomes 1.
  return std::clamp(static_cast<int>(std::floor((x - bounds_.left) / kCellSize)), 0, columns_ - 1);
}
int LabelSpace::Row(double y) const {
  return std::clamp(static_cast<int>(std::floor((y - bounds_.top) / kCellSize)), 0, rows_ - 1);
}

void LabelSpace::File(const LabelBox& reach, Item item) {
  // What lies wholly outside the bounds can be dropped, as Free refuses every box that leaves
  // them.
  if (reach.right < bounds_.left || reach.left > bounds_.right || reach.bottom < bounds_.top ||
      reach.top > bounds_.bottom)
    return;
  for (int row = Row(reach.top); row <= Row(reach.bottom); ++row)
    for (int column = Column(reach.left); column <= Column(reach.right); ++column)
      cells_[static_cast<std::size_t>(row * columns_ + column)].push_back(item);
}

void LabelSpace::Block(const LabelBox& box) {
  // The box goes into its list first, as the item filed holds its index there. Nothing is tested
  // here, so blocked boxes may overlap.
  boxes_.push_back(box);
  File(box, {Kind::kBox, boxes_.size() - 1});
}

void LabelSpace::BlockDisc(Point centre, double radius) {
  discs_.push_back({centre, radius});
  File({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}, {Kind::kDisc, discs_.size() - 1});
}

void LabelSpace::BlockLine(Point a, Point b, double half_width) {
  // A line is filed in the cells its bounding box covers: a long line far
  // from the axes costs a few more tests, never a missed one.
  lines_.push_back({a, b, half_width});
  // The reach includes the half width; without it a wide line would be missing from cells that
  // only its edge enters.
  File(Grown({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, half_width),
       {Kind::kLine, lines_.size() - 1});
}

// Looking in the cells under the box is enough, because each item is filed in all the cells of its
// own reach. An item spanning several cells may be tested more than once, which does not change
// the answer.
bool LabelSpace::Free(const LabelBox& box) const {
  if (box.left < bounds_.left || box.right > bounds_.right || box.top < bounds_.top || box.bottom > bounds_.bottom)
    return false;
  for (int row = Row(box.top); row <= Row(box.bottom); ++row)
    for (int column = Column(box.left); column <= Column(box.right); ++column)
      for (const Item& item : cells_[static_cast<std::size_t>(row * columns_ + column)]) {
        if (item.kind == Kind::kBox && Overlap(box, boxes_[item.index])) return false;
        if (item.kind == Kind::kDisc && DiscMeetsBox(discs_[item.index].centre, discs_[item.index].radius, box))
          return false;
        if (item.kind == Kind::kLine &&
            LineMeetsBox(lines_[item.index].a, lines_[item.index].b, Grown(box, lines_[item.index].half_width)))
          return false;
      }
  return true;
}

bool LabelSpace::Take(const LabelBox& box) {
  if (!Free(box)) return false;
  Block(box);
  return true;
}

std::optional<ChartLabel> LabelSpace::TakeBeside(Point p, std::span<const Point> sides,
                                                 std::span<const double> distances, const std::string& text) {
  // All sides are tried at one distance before the next distance, so the order of both lists is
  // the order of preference.
  for (const double distance : distances)
    for (const Point side : sides) {
      ChartLabel label = LabelBeside(p, side, distance, text);
      if (Take(BoxOf(label))) return label;
    }
  return std::nullopt;
}

bool LabelSpace::Clear(Point a, Point b) const {
  const LabelBox reach{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  for (int row = Row(reach.top); row <= Row(reach.bottom); ++row)
    for (int column = Column(reach.left); column <= Column(reach.right); ++column)
      for (const Item& item : cells_[static_cast<std::size_t>(row * columns_ + column)]) {
        // Merely touching a box counts, so a leader that ends on its label's box has to be tested
        // before that label is taken. Boxes given to Block count as well as labels.
        if (item.kind == Kind::kBox && LineMeetsBox(a, b, boxes_[item.index])) return false;
        // Lines are compared without their half widths, and a leader may start or end on one.
        if (item.kind == Kind::kLine && LinesCross(a, b, lines_[item.index].a, lines_[item.index].b)) return false;
      }
  return true;
}
