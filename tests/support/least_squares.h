// SPDX-License-Identifier: GPL-3.0-or-later
// The straight line y = a + b x through points by least squares, solved
// from its normal equations
//   a n + b Sx = Sy,  a Sx + b Sxx = Sxy
// by Cramer's rule, with the standard errors of a and b from the residuals:
// the reference the tests hold the light curve's fits against.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

struct LeastSquaresLine {
  double a, b;
  double a_error, b_error;  // NaN from two points, which leave no residual
};

inline LeastSquaresLine NormalEquations(const std::vector<double>& x, const std::vector<double>& y) {
  double s = 0, sx = 0, sxx = 0, sy = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    s += 1;
    sx += x[i];
    sxx += x[i] * x[i];
    sy += y[i];
    sxy += x[i] * y[i];
  }
  const double det = s * sxx - sx * sx;
  LeastSquaresLine line{(sxx * sy - sx * sxy) / det, (s * sxy - sx * sy) / det, NAN, NAN};
  double squares = 0;
  for (std::size_t i = 0; i < x.size(); ++i) squares += std::pow(y[i] - line.a - line.b * x[i], 2);
  if (s > 2) {
    const double variance = squares / (s - 2);
    line.a_error = std::sqrt(variance * sxx / det);
    line.b_error = std::sqrt(variance * s / det);
  }
  return line;
}
