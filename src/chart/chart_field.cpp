// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_field.h"

#include <algorithm>
#include <cmath>

#include "astro/constants.h"

TrackExtent ExtentOfTrack(const std::vector<TrackPoint>& track) {
  Vector3 sum{0, 0, 0};
  for (const TrackPoint& p : track) {
    const Vector3 d = SkyDirection(p.ra, p.dec);
    sum = {sum.x + d.x, sum.y + d.y, sum.z + d.z};
  }
  TrackExtent extent{Normalised(sum), 180};
  if (Length(sum) < 1e-6 * static_cast<double>(track.size()) || track.empty()) return extent;
  // The middle of the track's square on the plane at its centre becomes the
  // centre, until it no longer moves.
  for (int pass = 0; pass < 20; ++pass) {
    const TangentFrame plane = TangentFrameAt(extent.centre);
    double least_xi = INFINITY, most_xi = -INFINITY, least_eta = INFINITY, most_eta = -INFINITY;
    for (const TrackPoint& p : track) {
      const std::optional<TangentPoint> t = ToTangentPlane(plane, SkyDirection(p.ra, p.dec));
      if (!t) return {extent.centre, 180};
      least_xi = std::min(least_xi, t->xi);
      most_xi = std::max(most_xi, t->xi);
      least_eta = std::min(least_eta, t->eta);
      most_eta = std::max(most_eta, t->eta);
    }
    extent.width = 2 * std::atan(std::max(most_xi - least_xi, most_eta - least_eta) / 2) * kDegreesPerRadian;
    const TangentPoint middle{(least_xi + most_xi) / 2, (least_eta + most_eta) / 2};
    if (std::hypot(middle.xi, middle.eta) < 1e-10) break;
    extent.centre = FromTangentPlane(plane, middle);
  }
  return extent;
}

std::optional<ChartField> FieldOfTrack(const std::vector<TrackPoint>& track, std::optional<double> width) {
  const TrackExtent extent = ExtentOfTrack(track);
  if (extent.width >= 180) return std::nullopt;
  // Room for the dates beside the first and the last position.
  const double chosen = width ? *width : std::ceil(std::max(kLeastDefaultWidth, extent.width * 1.2 + 1));
  if (chosen > kMostFieldWidth) return std::nullopt;
  return ChartField{TangentFrameAt(extent.centre), chosen};
}

SkyCap CapOfField(const ChartField& field) {
  return {field.plane.centre, std::atan(std::sqrt(2.0) * std::tan(Radians(field.width / 2))) * kDegreesPerRadian};
}

std::optional<ChartFrame::Point> ChartFrame::At(const ChartField& field, const Vector3& direction) const {
  const std::optional<TangentPoint> t = ToTangentPlane(field.plane, direction);
  if (!t) return std::nullopt;
  // East to the left.
  return Point{left + size / 2 - t->xi * scale, top + size / 2 - t->eta * scale};
}

ChartFrame FrameOfChart(const ChartField& field) {
  return {kChartFrameLeft, kChartFrameTop, kChartFrameSize, kChartFrameSize / (2 * std::tan(Radians(field.width / 2)))};
}
