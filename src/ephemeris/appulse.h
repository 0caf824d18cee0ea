// SPDX-License-Identifier: GPL-3.0-or-later
// The appulse search: a comet followed through a year of dates, and every
// date on which it passes close to a deep-sky object of the user's file.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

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
// Solver and Moon warnings go to `line_out`; the first date whose position
// is two-body and more than a year from the elements' epoch gives `age_out`
// its note (ElementsAgeNote).
// Returns the dates done.
int SearchAppulses(const OrbitSetup& orbit, const EphemerisRequest& request, const ObservingSite& site,
                   std::span<const DeepSkyObject> objects, double limit, TextSink line_out, TextSink age_out,
                   const std::function<void(const Appulse&)>& found, const std::function<bool(int dates)>& date_done);

// The appulse list "Encount.txt" of one search. It is written beside the
// list of the search before and takes its place in one step when the search
// is over, however it ends (the list's lock is taken only then): a search stopped with ESC leaves a complete
// list, a kill or a full disk the old one as it was. The list is the
// program's own file: whatever stands at its name, a link too, gives way
// rather than being written through.
class EncounterList {
 public:
  // The heading; false when no list can be made at `path`.
  bool Start(const std::string& path);
  // The line of one appulse of the comet of that name and designation.
  void Add(const Appulse& appulse, std::string_view comet_name, std::string_view designation);
  // The list in the old one's place, under its lock; false, the old one
  // kept and the user told, when it could not be written.
  bool Commit();

 private:
  void AddLine(std::string_view line);
  std::string path_;
  // Held until the commit, so that thousands of lines cost one transfer.
  std::string text_;
};

// The Ephemerides item " Find Appulses ": the objects file, the comet and the
// dates, then the search with its counters on the screen, into
// "Encount.txt" in the data directory. The counters stay on the screen
// until the user presses RETURN. The search takes over the ephemeris table.
void FindAppulses();
