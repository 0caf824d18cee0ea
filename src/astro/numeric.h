// SPDX-License-Identifier: GPL-3.0-or-later
// The integer and fraction rules of the arithmetic the formulas were written
// for: Trunc and Int round toward zero, Frac keeps the sign of its argument.
// For the astronomy and ephemeris code; not part of the library's interface.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace astro {

// Frac(-1.25) = -0.25.
inline double Frac(double x) { return x - std::trunc(x); }

// Trunc into a 16-bit Integer. A value that a damaged record or orbit makes
// too large comes out as the nearest end of the range and NaN as 0, where a
// plain conversion would be undefined.
inline std::int16_t TruncInteger(double x) {
  if (std::isnan(x)) return 0;
  if (x <= std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  if (x >= std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(x);
}

}  // namespace astro
