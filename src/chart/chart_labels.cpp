// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_labels.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace {

using Point = ChartFrame::Point;

// A conservative width of a character of the picture's sans-serif font.
constexpr double kCharacterWidth = 0.62 * kChartFontSize;

double TextWidth(std::string_view utf8) {
  std::size_t characters = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  return static_cast<double>(characters) * kCharacterWidth;
}

}  // namespace

LabelBox BoxOf(const ChartLabel& label) {
  const double width = TextWidth(label.text);
  const double left = label.anchor == "start" ? label.at.x
                      : label.anchor == "end" ? label.at.x - width
                                              : label.at.x - width / 2;
  return {left - 1, label.at.y - kChartFontSize + 1, left + width + 1, label.at.y + 3};
}

LabelBox BoxAround(Point p, double r) { return {p.x - r, p.y - r, p.x + r, p.y + r}; }

ChartLabel LabelBeside(Point p, Point direction, double distance, std::string text) {
  const Point at{p.x + direction.x * distance, p.y + direction.y * distance};
  const std::string anchor = direction.x > 0.35 ? "start" : direction.x < -0.35 ? "end" : "middle";
  // The text's middle stands level with the point the direction gives.
  const double baseline = at.y + direction.y * kChartFontSize / 2 + kChartFontSize * 0.35;
  return {{at.x, baseline}, anchor, std::move(text)};
}

bool LabelSpace::Take(const LabelBox& box) {
  if (box.left < bounds_.left || box.right > bounds_.right || box.top < bounds_.top || box.bottom > bounds_.bottom)
    return false;
  for (const LabelBox& t : taken_)
    if (box.left < t.right && t.left < box.right && box.top < t.bottom && t.top < box.bottom) return false;
  taken_.push_back(box);
  return true;
}
