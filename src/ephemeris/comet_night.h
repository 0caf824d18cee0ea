// SPDX-License-Identifier: GPL-3.0-or-later
// A comet followed through the dark hours of one night, as orbivex-tonight
// judges it: its highest point there, and the hours around it in which it
// stands high enough, from three full positions and the altitude sampled
// between them. What depends only on the night is worked out once for
// every comet of a list.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "astro/frames.h"
#include "astro/horizon.h"
#include "astro/text_sink.h"
#include "ephemeris/position.h"
#include "ephemeris/state.h"
#include "ephemeris/twilight.h"

// The night's sky: the Sun at the evening end, the middle and the morning
// end of the dark hours, where each comet is computed in full, how far it
// moves from the first to the others, and the zenith at each sample
// instant. A place in the night runs from -1 at the evening end to +1 at
// the morning end; a bright night is the one instant of the Sun's lowest
// point.
struct NightSky {
  NightHours night;
  std::array<SunFromEarth, 3> suns;
  std::array<double, 3> sun_shifts;  // AU, from the evening's
  std::vector<Vector3> zeniths;      // samples 0..n, evening to morning
  SiteHorizon site;

  bool Dark() const { return night.kind != NightHours::Kind::kBright; }
  int Intervals() const { return static_cast<int>(zeniths.size()) - 1; }
  // The instant (MJD, UT) of a place in the night.
  double Mjd(double x) const { return night.evening + (x + 1) / 2 * (night.morning - night.evening); }
  double X(int sample) const { return Intervals() == 0 ? 0 : -1 + 2.0 * sample / Intervals(); }
  Vector3 ZenithAt(double x) const { return Zenith(LocalSiderealTime(Mjd(x), site.longitude), site); }
};
NightSky SkyOf(const NightHours& night, const ObservingSite& site);

// The comet's best moment of the night and the hours around it in which it
// stands at least the least altitude high.
struct BestMoment {
  double x;         // the night's place
  double altitude;  // degrees
  double magnitude;
  bool high_enough;
  double from, until;  // the night's places; when high_enough
};

// The comet's direction, magnitude and elongation over the night,
// parabolas in the night's place x through its three full positions: over a
// few hours the comet's motion bends so little that this agrees with a full
// position to arcseconds.
struct CometPath {
  std::array<CometPosition, 3> at;  // evening, middle, morning; in a bright night one position thrice

  Vector3 Direction(double x) const;
  double Magnitude(double x) const;
  double Elongation(double x) const;
};

// What the night shows of a comet.
struct CometNight {
  CometPath path;
  double evening_altitude, morning_altitude;
  BestMoment best;

  const CometPosition& Evening() const { return path.at[0]; }
};

// The comet of `orbit` (its positions in `frame`) in the night of `sky`,
// however faint or low it is; the solvers' messages go to `message`.
CometNight JudgeNight(const OrbitSetup& orbit, const OutputFrame& frame, const NightSky& sky, double min_altitude,
                      TextSink message);
// The same for a comet of a list, of the orbit `conic` (of two-body
// motion) moving as `motion` says: nothing when at its highest point in the
// dark hours it stands lower than `min_altitude` or is fainter than `limit`.
// A comet that the law of its magnitude keeps fainter than the limit all
// night is left out after one position of its conic (LawMagnitudeChange,
// with the room that the planets can have made, DisplacementFromConic),
// before its motion under the planets is worked out; one whose solver
// struggled is followed all the same. A comet listed is judged exactly as
// by JudgeNight of its orbit with that motion.
std::optional<CometNight> FollowThroughNight(const OrbitSetup& conic, Motion motion, const OutputFrame& frame,
                                             const NightSky& sky, double limit, double min_altitude, TextSink message);
