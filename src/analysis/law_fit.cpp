// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/law_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/pascal_text.h"

std::optional<LawFit> FitLaw(std::span<const LightCurvePoint> points, double elements_n) {
  std::vector<double> x, y;
  double least_log_r = INFINITY, most_log_r = -INFINITY;
  for (const LightCurvePoint& o : points) {
    if (o.upper_limit) continue;
    x.push_back(SunDistanceTerm(o.position.sun_distance));
    y.push_back(o.reduced);
    least_log_r = std::min(least_log_r, std::log10(o.position.sun_distance));
    most_log_r = std::max(most_log_r, std::log10(o.position.sun_distance));
  }
  const std::size_t count = x.size();
  if (count == 0) return std::nullopt;
  LawFit fit{0, elements_n, std::nullopt, std::nullopt, count, points.size() - count, {}};
  const auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (const double value : v) sum += value;
    return sum / static_cast<double>(v.size());
  };
  // The squares of the residuals from the law fitted so far.
  const auto squares = [&] {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += std::pow(y[i] - fit.m0 - fit.n * x[i], 2);
    return sum;
  };
  const double x_mean = mean(x), y_mean = mean(y);
  const double span = most_log_r - least_log_r;
  if (count >= 3 && span >= kLeastLogRSpan) {
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < count; ++i) {
      sxx += (x[i] - x_mean) * (x[i] - x_mean);
      sxy += (x[i] - x_mean) * (y[i] - y_mean);
    }
    fit.n = sxy / sxx;
    fit.m0 = y_mean - fit.n * x_mean;
    const double variance = squares() / static_cast<double>(count - 2);
    fit.n_error = std::sqrt(variance / sxx);
    fit.m0_error = std::sqrt(variance * (1 / static_cast<double>(count) + x_mean * x_mean / sxx));
    return fit;
  }
  fit.m0 = y_mean - fit.n * x_mean;
  if (count >= 2) fit.m0_error = std::sqrt(squares() / static_cast<double>(count - 1) / static_cast<double>(count));
  fit.why_n_kept = count < 3
                       ? "N needs at least 3"
                       : "log r spans only " + FormatReal(span, 0, 3) + ", N needs " + FormatReal(kLeastLogRSpan, 0, 2);
  return fit;
}

double FittedMagnitude(const LawFit& fit, const CometPosition& p) {
  return LawMagnitude(fit.m0, fit.n, p.earth_distance, p.sun_distance);
}

std::string LawWords(const LawFit& fit) {
  const auto with_error = [](double value, const std::optional<double>& error) {
    return FormatReal(value, 0, 2) + (error ? " \u00b1 " + FormatReal(*error, 0, 2) : "");
  };
  return "M0 = " + with_error(fit.m0, fit.m0_error) + ", N = " + with_error(fit.n, fit.n_error) +
         (fit.why_n_kept.empty() ? "" : " of the elements, not fitted");
}

std::string_view PartWords(CurvePart part) {
  switch (part) {
    case CurvePart::kBeforePerihelion:
      return "before perihelion";
    case CurvePart::kAfterPerihelion:
      return "after perihelion";
    case CurvePart::kWhole:
      break;
  }
  return "";
}

std::vector<FittedLaw> FitLaws(const std::vector<LightCurvePoint>& points, double elements_n,
                               std::optional<double> perihelion) {
  const std::span<const LightCurvePoint> all(points);
  if (!perihelion) return {{CurvePart::kWhole, -INFINITY, INFINITY, points.size(), FitLaw(all, elements_n)}};
  const auto after =
      std::partition_point(points.begin(), points.end(), [&](const LightCurvePoint& o) { return o.mjd < *perihelion; });
  const auto before_count = static_cast<std::size_t>(after - points.begin());
  return {
      {CurvePart::kBeforePerihelion, -INFINITY, *perihelion, before_count, FitLaw(all.first(before_count), elements_n)},
      {CurvePart::kAfterPerihelion, *perihelion, INFINITY, points.size() - before_count,
       FitLaw(all.subspan(before_count), elements_n)}};
}

const FittedLaw& LawAt(const std::vector<FittedLaw>& laws, double mjd) {
  for (const FittedLaw& law : laws)
    if (mjd < law.to_mjd) return law;
  return laws.back();
}
