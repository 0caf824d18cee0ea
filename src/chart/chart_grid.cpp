// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_grid.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "astro/constants.h"
#include "chart/chart_text.h"

namespace {

using Point = ChartFrame::Point;

// The grid has no more lines than this across the field.
constexpr int kMostGridLines = 8;
// Points of one grid line.
constexpr int kGridSamples = 240;

double Wrapped(double degrees) { return degrees - 360 * std::round(degrees / 360); }

// The first of `steps` (degrees) that draws at most kMostGridLines across `span`.
double GridStep(double span, std::initializer_list<double> steps) {
  double step = 0;
  for (const double s : steps) {
    step = s;
    if (span / s <= kMostGridLines) break;
  }
  return step;
}

// The runs of a line that stand near the frame, as points of the picture;
// a run ends where the line leaves the plane or wanders far off.
std::vector<std::vector<Point>> Runs(const ChartField& field, const ChartFrame& frame,
                                     const std::vector<Vector3>& directions) {
  std::vector<std::vector<Point>> runs(1);
  const double reach = frame.size * 1.5;
  const Point middle{frame.left + frame.size / 2, frame.top + frame.size / 2};
  for (const Vector3& d : directions) {
    const std::optional<Point> p = frame.At(field, d);
    if (p && std::abs(p->x - middle.x) < reach && std::abs(p->y - middle.y) < reach) {
      runs.back().push_back(*p);
    } else if (!runs.back().empty()) {
      runs.emplace_back();
    }
  }
  std::erase_if(runs, [](const std::vector<Point>& run) { return run.size() < 2; });
  return runs;
}

// Where a run first crosses the frame's edge x = `edge` (vertical) or y = `edge`.
std::optional<Point> Crossing(const std::vector<Point>& run, double edge, bool vertical, const ChartFrame& frame) {
  for (std::size_t i = 1; i < run.size(); ++i) {
    const double a = vertical ? run[i - 1].x : run[i - 1].y, b = vertical ? run[i].x : run[i].y;
    if ((a - edge) * (b - edge) > 0 || a == b) continue;
    const double f = (edge - a) / (b - a);
    const Point p{run[i - 1].x + f * (run[i].x - run[i - 1].x), run[i - 1].y + f * (run[i].y - run[i - 1].y)};
    if (vertical ? p.y >= frame.top && p.y <= frame.top + frame.size
                 : p.x >= frame.left && p.x <= frame.left + frame.size)
      return p;
  }
  return std::nullopt;
}

}  // namespace

GridLines ChartGrid(const ChartField& field, const ChartFrame& frame) {
  // The frame's reach in RA (about the centre's) and Dec, from its border.
  const RaDec centre = RaDecOf(field.plane.centre);
  double least_ra = 0, most_ra = 0, least_dec = 90, most_dec = -90;
  constexpr int kBorderSamples = 60;
  const double half = std::tan(Radians(field.width / 2));
  for (int side = 0; side < 4; ++side)
    for (int i = 0; i <= kBorderSamples; ++i) {
      const double s = -half + 2 * half * i / kBorderSamples;
      const TangentPoint t = side == 0   ? TangentPoint{s, -half}
                             : side == 1 ? TangentPoint{s, half}
                             : side == 2 ? TangentPoint{-half, s}
                                         : TangentPoint{half, s};
      const RaDec p = RaDecOf(FromTangentPlane(field.plane, t));
      least_ra = std::min(least_ra, Wrapped(p.ra - centre.ra));
      most_ra = std::max(most_ra, Wrapped(p.ra - centre.ra));
      least_dec = std::min(least_dec, p.dec);
      most_dec = std::max(most_dec, p.dec);
    }
  for (const double pole : {90.0, -90.0}) {
    const std::optional<Point> p = frame.At(field, SkyDirection(0, pole));
    if (p && frame.Inside(*p)) {
      least_ra = -180;
      most_ra = 180;
      (pole > 0 ? most_dec : least_dec) = pole;
    }
  }

  GridLines grid;
  const double dec_step = GridStep(most_dec - least_dec, {1.0 / 60, 2.0 / 60, 5.0 / 60, 10.0 / 60, 15.0 / 60, 20.0 / 60,
                                                          0.5, 1, 2, 5, 10, 15, 20, 30});
  const double ra_step = GridStep(most_ra - least_ra, {0.25, 0.5, 1.25, 2.5, 3.75, 5, 7.5, 15, 30, 45, 60, 90});
  for (double dec = std::ceil(least_dec / dec_step) * dec_step; dec <= most_dec; dec += dec_step) {
    if (std::abs(dec) > 89.999) continue;
    std::vector<Vector3> directions;
    for (int i = 0; i <= kGridSamples; ++i)
      directions.push_back(SkyDirection(centre.ra + least_ra + (most_ra - least_ra) * i / kGridSamples, dec));
    for (const std::vector<Point>& run : Runs(field, frame, directions)) {
      grid.lines.push_back(run);
      const std::optional<Point> left = Crossing(run, frame.left, true, frame);
      if (left) grid.labels.push_back({{left->x - 4, left->y + 4}, "end", DecLabel(dec, dec_step)});
    }
  }
  const bool all_round = most_ra - least_ra >= 359.9;
  for (double k = std::ceil((centre.ra + least_ra) / ra_step); k * ra_step <= centre.ra + most_ra; ++k) {
    const double ra = k * ra_step;
    if (all_round && k * ra_step >= centre.ra + most_ra - 1e-9) break;
    std::vector<Vector3> directions;
    for (int i = 0; i <= kGridSamples; ++i)
      directions.push_back(
          SkyDirection(ra, std::clamp(least_dec + (most_dec - least_dec) * i / kGridSamples, -89.999, 89.999)));
    const double ra_of_day = ra - 360 * std::floor(ra / 360);
    for (const std::vector<Point>& run : Runs(field, frame, directions)) {
      grid.lines.push_back(run);
      const std::optional<Point> bottom = Crossing(run, frame.top + frame.size, false, frame);
      if (bottom) grid.labels.push_back({{bottom->x, bottom->y + 15}, "middle", RaLabel(ra_of_day, ra_step)});
    }
  }
  return grid;
}
