// The comet's brightness law m = M0 + 5 log delta + 2.5 N log r fitted to
// the points of its light curve by least squares.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/light_curve.h"

// The least span of log r that N is fitted over. Below it r changes by
// less than 12 %, and with the usual scatter of visual estimates (0.3 mag)
// the standard error of N would be 2 or more even for twenty observations
// spread evenly over the span: N would say nothing, and drag M0 with it.
inline constexpr double kLeastLogRSpan = 0.05;

struct LawFit {
  double m0, n;
  std::optional<double> m0_error;  // none from one observation
  std::optional<double> n_error;   // none when N is that of the elements
  std::size_t fitted;
  std::size_t upper_limits;
  std::string why_n_kept;  // empty when N was fitted
};

// Least squares of m - 5 log delta = M0 + N (2.5 log r) over the points
// seen (upper limits aside), with the standard errors; M0 alone, with
// `elements_n`, from fewer than three points or a span of log r below
// kLeastLogRSpan. Nothing when no point was seen.
std::optional<LawFit> FitLaw(const std::vector<LightCurvePoint>& points, double elements_n);

// The magnitude of the fitted law at a position.
double FittedMagnitude(const LawFit& fit, const CometPosition& p);
