// SPDX-License-Identifier: GPL-3.0-or-later
// The comet's brightness law m = M0 + 5 log delta + 2.5 N log r fitted to
// the points of its light curve by least squares.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
std::optional<LawFit> FitLaw(std::span<const LightCurvePoint> points, double elements_n);

// The magnitude of the fitted law at a position.
double FittedMagnitude(const LawFit& fit, const CometPosition& p);

// The fitted law in words, in UTF-8: "M0 = 9.02 ± 0.05, N = 4.48 ± 0.10", or
// "M0 = 9.02 ± 0.05, N = 3.20 of the elements, not fitted".
std::string LawWords(const LawFit& fit);

// The parts of a light curve that a law is fitted to.
enum class CurvePart { kWhole, kBeforePerihelion, kAfterPerihelion };
// "before perihelion", "after perihelion"; empty for the whole curve.
std::string_view PartWords(CurvePart part);

// The law fitted to one part of a light curve.
struct FittedLaw {
  CurvePart part;
  double from_mjd, to_mjd;    // the instants it holds for, from_mjd <= t < to_mjd
  std::size_t observations;   // the points of the part, upper limits among them
  std::optional<LawFit> fit;  // nothing when none of them was seen
};

// The law fitted by FitLaw to the whole of `points` (oldest first), or,
// with `perihelion` (MJD), once to those before it and once to the rest.
std::vector<FittedLaw> FitLaws(const std::vector<LightCurvePoint>& points, double elements_n,
                               std::optional<double> perihelion);

// The law of `laws` that holds at `mjd`.
const FittedLaw& LawAt(const std::vector<FittedLaw>& laws, double mjd);
