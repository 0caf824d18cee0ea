// SPDX-License-Identifier: GPL-3.0-or-later
// Which of a comet's estimates a light-curve analysis takes, as published
// analyses of archive data choose them: a window of dates, some observers,
// some magnitude methods, the sure estimates only, and one estimate per
// observer and night.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/light_curve.h"
#include "astro/calendar.h"

struct LightCurveSelection {
  std::optional<CalendarDate> from{}, to{};  // UT dates, both taken whole
  std::vector<std::string> observers{};      // ICQ codes in code page 437; none: every observer
  std::string methods{};                     // method letters; empty: every method
  bool no_uncertain = false;                 // ":" left out
  bool one_per_night = false;

  // Whether anything is left out at all.
  bool Any() const;
};

// The night of an instant (MJD, UT) at a site `longitude_west` degrees west
// of Greenwich: the MJD of the date on which it begins, the night running
// from local mean noon to noon, so that an evening's estimates and those of
// the morning after, which fall on two UT dates for many sites, share it.
std::int32_t NightOf(double mjd, double longitude_west);

// Of two estimates of one observer in one night, whether `a` is the one
// kept before `b`: a seen one before "not seen, fainter than"; then the
// smaller aperture (an unknown one last); then method S, then M, then any
// other; then the later.
bool KeptBefore(const LightCurvePoint& a, const LightCurvePoint& b);

// The points of `points` (oldest first) that pass the window, the
// observers, the methods and the uncertainty of `selection` (letter case
// aside), oldest first; with one_per_night, of those, one per observer and
// night (KeptBefore), the nights those of a site at `longitude_west`.
std::vector<LightCurvePoint> SelectedPoints(std::vector<LightCurvePoint> points, const LightCurveSelection& selection,
                                            double longitude_west);

// Of the comet's observations that cannot be points, how many a selection
// takes: those that pass its window (one without a date and time passes
// none), its observers, its methods and its uncertainty.
struct LeftOutCounts {
  std::size_t without_date = 0, without_magnitude = 0;
};
LeftOutCounts SelectedLeftOut(const std::vector<LeftOutObservation>& left_out, const LightCurveSelection& selection);

// The selection in words, in UTF-8: "2024-08-01 to 2024-10-31, observers
// DEM01 and XYZ02, methods S and M, uncertain estimates left out, one
// estimate per observer and night"; empty when it takes everything.
std::string SelectionWords(const LightCurveSelection& selection);
