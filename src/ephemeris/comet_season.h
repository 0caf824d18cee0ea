// SPDX-License-Identifier: GPL-3.0-or-later
// A comet's apparition night by night: each night of a span of dates judged
// exactly as orbivex-tonight judges one (comet_night), whatever the comet's
// magnitude and altitude, with the Moon at the comet's best moment.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "astro/calendar.h"
#include "astro/horizon.h"
#include "astro/text_sink.h"
#include "ephemeris/comet_night.h"
#include "ephemeris/state.h"
#include "ephemeris/twilight.h"

struct SeasonNight {
  CalendarDate date;  // on which the night begins, 0 h
  NightHours hours;   // the dark hours of the twilight chosen
  BestMoment best;    // the comet's best moment and window, as orbivex-tonight finds them
  // The instants (MJD, UT) of the best moment and, when best.high_enough,
  // of the window's ends, exactly those that orbivex-tonight prints.
  double best_mjd, from_mjd, until_mjd;
  double elongation;     // degrees from the Sun at the best moment
  double moon_percent;   // the Moon's lit part then
  double moon_distance;  // degrees between the Moon and the comet then, both seen from the Earth's centre

  // Hours of the window; 0 without one, and in a night without darkness,
  // where the one instant of the Sun's lowest point stands for the dark hours.
  double WindowHours() const { return best.high_enough ? (until_mjd - from_mjd) * 24 : 0; }
};

// The nights that begin on `first` and the `nights` - 1 dates after it, the
// dark hours bounded by the Sun `depth` degrees below the horizon at `site`,
// the window that of `min_altitude`; the solvers' and the Moon's messages
// go to `message`.
std::vector<SeasonNight> SeasonOf(const OrbitSetup& orbit, const CalendarDate& first, int nights,
                                  const ObservingSite& site, double depth, double min_altitude, TextSink message);

// The first and the last night with a window, and the night of the longest
// (the first of them where several are as long); nothing when no night has one.
struct SeasonWindows {
  std::optional<std::size_t> first, last, longest;
};
SeasonWindows WindowsOf(const std::vector<SeasonNight>& nights);
