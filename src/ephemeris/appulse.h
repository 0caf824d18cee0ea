// The appulse search: a comet followed through a year of dates, and every
// date on which it passes close to a deep-sky object of the user's file.
#pragma once

#include <functional>
#include <span>

#include "astro/calendar.h"
#include "astro/horizon.h"
#include "astro/text_sink.h"
#include "ephemeris/deep_sky.h"
#include "ephemeris/position.h"
#include "ephemeris/state.h"

// The dates of one search, whatever number of positions the request asked for.
inline constexpr int kAppulseSteps = 365;

// One close approach.
struct Appulse {
  const DeepSkyObject* object;
  CalendarDate date;
  double distance;  // degrees
  CometPosition comet;
  double altitude;  // the comet's, degrees, at the request's time of calculation
};

// The search without its screen: the comet's position on each of the
// kAppulseSteps dates of `request`, computed by the ephemeris run's own
// stepper, and every object within `limit` degrees of it given to `found`,
// date by date and in file order within a date. After each date
// `date_done` learns how many dates are done and answers whether to go on.
// Solver and Moon warnings go to `line_out`; the first date more than a year
// from the elements' epoch gives `age_out` its note (ElementsAgeNote).
// Returns the dates done.
int SearchAppulses(const OrbitSetup& orbit, const EphemerisRequest& request, const ObservingSite& site,
                   std::span<const DeepSkyObject> objects, double limit, TextSink line_out, TextSink age_out,
                   const std::function<void(const Appulse&)>& found, const std::function<bool(int dates)>& date_done);

// The Ephemerides item " Find Appulses ": the objects file, the comet and the
// dates, then the search with its counters on the screen; the appulses are
// appended to "Encount.txt" in the data directory one by one, so that a
// search stopped with ESC leaves a complete list. The search takes over the
// ephemeris table.
void FindAppulses();
