// SPDX-License-Identifier: GPL-3.0-or-later
// The ticks along the edges of the light curve's panels: dates across a
// span of days to millennia, and round numbers of magnitudes and log r.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace light_curve_picture {

struct Tick {
  double at;
  std::string label;
};

inline constexpr int kMostTicks = 7;
inline constexpr int kMostMagnitudeTicks = 10;

// Ticks of whole days, months or years across [from, to] (MJD): the finest
// unit that gives at most kMostTicks of them.
std::vector<Tick> DateTicks(double from, double to);

// Ticks on whole multiples of the finest of `steps` that gives at most
// `most` of them across [low, high].
std::vector<Tick> NumberTicks(double low, double high, std::initializer_list<double> steps, int most);

}  // namespace light_curve_picture
