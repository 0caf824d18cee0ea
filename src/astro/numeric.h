// The integer and fraction rules of the arithmetic the formulas were written
// for: Trunc and Int round toward zero, Frac keeps the sign of its argument.
// For the astronomy and ephemeris code; not part of the library's interface.
#pragma once

#include <cmath>
#include <cstdint>

namespace astro {

// Frac(-1.25) = -0.25.
inline double Frac(double x) { return x - std::trunc(x); }

// Trunc into a 16-bit Integer; callers keep x well inside its range.
inline std::int16_t TruncInteger(double x) { return static_cast<std::int16_t>(x); }

}  // namespace astro
