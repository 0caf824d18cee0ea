// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/comet_night.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "astro/calendar.h"

namespace {

// The samples of the altitude are at most this far apart; between them the
// altitude is refined, so that the best moment and the limits come out to
// seconds, while a comet that rises and sets between two samples cannot
// be missed (it needs hours for that).
constexpr double kSampleDays = 10.0 / 1440;

// The parabola through (-1, minus), (0, middle), (1, plus) at x.
double Along(double minus, double middle, double plus, double x) {
  return middle + x * (plus - minus) / 2 + x * x * ((plus + minus) / 2 - middle);
}

// Whether the comet stays fainter than `limit` all night, told from its
// evening position alone. The magnitude that decides is that of its path at
// the best moment, the parabola through the three positions' (evening a,
// middle b, morning c): a + (b - a)(1 - x^2) + (c - a) x (1 + x) / 2, where
// both factors stay within 1 over the night, so it lies within the sum of
// the two changes of the magnitude from the evening's. Each is at most the
// change over the whole night with the Sun's greater shift, as the bound
// grows with both; and a little more for the last digits of the parabola.
// When `evening` is the conic's position of a comet that moves under the
// planets, the comet itself may stand `displacement` AU from it.
bool FainterAllNight(const OrbitSetup& orbit, const CometPosition& evening, const NightSky& sky, double limit,
                     double displacement) {
  const double change = LawMagnitudeChange(orbit, evening, sky.night.morning - sky.night.evening,
                                           std::max(sky.sun_shifts[1], sky.sun_shifts[2]), displacement);
  return evening.magnitude - limit > 2 * change + 1e-9;
}

// The place between `low` (below the least altitude) and `high` (at or
// above it) where the comet passes that altitude, by halving the interval
// to a fraction of a second.
double Crossing(const std::function<double(double)>& above, double low, double high) {
  for (int step = 0; step < 14; ++step) {
    const double middle = (low + high) / 2;
    (above(middle) >= 0 ? high : low) = middle;
  }
  return (low + high) / 2;
}

BestMoment BestMomentOf(const CometPath& path, const NightSky& sky, double min_altitude) {
  const auto altitude = [&](double x) { return AltitudeOfDirection(path.Direction(x), sky.ZenithAt(x)); };
  const int n = sky.Intervals();
  std::vector<double> sampled(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i)
    sampled[static_cast<std::size_t>(i)] =
        AltitudeOfDirection(path.Direction(sky.X(i)), sky.zeniths[static_cast<std::size_t>(i)]);
  const int best = static_cast<int>(std::max_element(sampled.begin(), sampled.end()) - sampled.begin());
  BestMoment moment{sky.X(best), sampled[static_cast<std::size_t>(best)], 0, false, 0, 0};
  // The highest point lies within a sample's distance of the highest
  // sample: at the vertex of the parabola through it and its neighbours,
  // when that is a maximum inside the night.
  if (n >= 2) {
    const int middle = std::clamp(best, 1, n - 1);
    const QuadraticRoots vertex =
        QuadraticZeros(sampled[static_cast<std::size_t>(middle - 1)], sampled[static_cast<std::size_t>(middle)],
                       sampled[static_cast<std::size_t>(middle + 1)]);
    const double x = std::clamp(sky.X(middle) + vertex.xe * 2.0 / n, -1.0, 1.0);
    if (const double at = altitude(x); at > moment.altitude) moment = {x, at, 0, false, 0, 0};
  }
  moment.magnitude = path.Magnitude(moment.x);
  moment.high_enough = moment.altitude >= min_altitude;
  if (!moment.high_enough) return moment;

  // From the best moment back to the last sample below the least altitude,
  // and on to the first one below it; the night's ends where there is none.
  const auto above = [&](double x) { return altitude(x) - min_altitude; };
  int before = best;
  while (before >= 0 && (sky.X(before) >= moment.x || sampled[static_cast<std::size_t>(before)] >= min_altitude))
    --before;
  moment.from = before < 0 ? -1 : Crossing(above, sky.X(before), std::min(sky.X(before + 1), moment.x));
  int after = best;
  while (after <= n && (sky.X(after) <= moment.x || sampled[static_cast<std::size_t>(after)] >= min_altitude)) ++after;
  moment.until = after > n ? 1 : Crossing(above, sky.X(after), std::max(sky.X(after - 1), moment.x));
  if (n == 0) moment.from = moment.until = 0;
  return moment;
}

// The night of the comet whose evening position is `evening`.
CometNight NightFrom(const CometPosition& evening, const OrbitSetup& orbit, const OutputFrame& frame,
                     const NightSky& sky, double min_altitude, TextSink message) {
  CometPath path;
  path.at[0] = evening;
  path.at[1] = sky.Dark() ? CometPositionAt(orbit, frame, sky.suns[1], message) : path.at[0];
  path.at[2] = sky.Dark() ? CometPositionAt(orbit, frame, sky.suns[2], message) : path.at[0];
  const BestMoment best = BestMomentOf(path, sky, min_altitude);
  return CometNight{path, AltitudeOfDirection(path.at[0].geocentric, sky.zeniths.front()),
                    AltitudeOfDirection(path.at[2].geocentric, sky.zeniths.back()), best};
}

}  // namespace

Vector3 CometPath::Direction(double x) const {
  return {Along(at[0].geocentric.x, at[1].geocentric.x, at[2].geocentric.x, x),
          Along(at[0].geocentric.y, at[1].geocentric.y, at[2].geocentric.y, x),
          Along(at[0].geocentric.z, at[1].geocentric.z, at[2].geocentric.z, x)};
}
double CometPath::Magnitude(double x) const { return Along(at[0].magnitude, at[1].magnitude, at[2].magnitude, x); }
double CometPath::Elongation(double x) const { return Along(at[0].elongation, at[1].elongation, at[2].elongation, x); }

NightSky SkyOf(const NightHours& night, const ObservingSite& site) {
  NightSky sky{night, {}, {}, {}, SiteHorizon(site)};
  const double t_out = CenturiesFromEquinox(2000);
  for (int i = 0; i < 3; ++i) {
    sky.suns[i] = SunSeenFromEarth(CenturiesFromMjd(sky.Mjd(i - 1.0)), t_out);
    const Vector3 &from = sky.suns[0].earth_to_sun, &to = sky.suns[i].earth_to_sun;
    sky.sun_shifts[i] = Length({to.x - from.x, to.y - from.y, to.z - from.z});
  }
  const int intervals =
      sky.Dark() ? std::max(2, static_cast<int>(std::ceil((night.morning - night.evening) / kSampleDays))) : 0;
  sky.zeniths.resize(static_cast<std::size_t>(intervals) + 1);
  for (int i = 0; i <= intervals; ++i) sky.zeniths[static_cast<std::size_t>(i)] = sky.ZenithAt(sky.X(i));
  return sky;
}

CometNight JudgeNight(const OrbitSetup& orbit, const OutputFrame& frame, const NightSky& sky, double min_altitude,
                      TextSink message) {
  return NightFrom(CometPositionAt(orbit, frame, sky.suns[0], message), orbit, frame, sky, min_altitude, message);
}

std::optional<CometNight> FollowThroughNight(const OrbitSetup& conic, Motion motion, const OutputFrame& frame,
                                             const NightSky& sky, double limit, double min_altitude, TextSink message) {
  bool solver_said = false;
  const auto told = [&](std::string_view text) {
    solver_said = true;
    message(text);
  };
  CometPosition evening = CometPositionAt(conic, frame, sky.suns[0], told);
  // Most comets of a list are far fainter than any limit: one position of
  // the conic tells, with the room the planets can have made, and spares
  // the integration. One whose solver struggled is followed all the same.
  const std::optional<double> room =
      motion == Motion::kIntegrated
          ? DisplacementFromConic(conic, frame, evening, sky.suns[0].tt, sky.night.morning - sky.night.evening)
          : std::nullopt;
  if (!solver_said && FainterAllNight(conic, evening, sky, limit, room.value_or(0))) return std::nullopt;
  OrbitSetup orbit = conic;
  if (room) orbit.motion = IntegratedMotion(conic);
  if (orbit.motion) evening = CometPositionAt(orbit, frame, sky.suns[0], told);
  const CometNight night = NightFrom(evening, orbit, frame, sky, min_altitude, told);
  if (!night.best.high_enough || night.best.magnitude > limit) return std::nullopt;
  return night;
}
