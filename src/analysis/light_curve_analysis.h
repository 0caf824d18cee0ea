// SPDX-License-Identifier: GPL-3.0-or-later
// A light-curve analysis as a whole: the comet's points, the selection of
// them that the analysis takes, and the law fitted to that selection, over
// the whole curve or before and after perihelion apart.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/law_fit.h"
#include "analysis/light_curve.h"
#include "analysis/selection.h"
#include "ephemeris/state.h"

struct LightCurveAnalysis {
  std::size_t comet_points;  // the comet's points before the selection
  // The observers of those points, the one of the most first, those of as
  // many in the order of their codes: the same for every selection.
  std::vector<std::string> observers;
  std::vector<LightCurvePoint> points;  // those selected, oldest first
  std::string selection;                // what was selected, in words (SelectionWords)
  double perihelion;                    // MJD, that of the orbit
  double longitude_west;                // of the site whose nights the selection takes
  std::vector<FittedLaw> laws;          // one, or with `split` the two about perihelion
};

// The analysis of `comet_points` (oldest first) of the comet of `orbit`:
// the points of `selection`, its nights those of a site at `longitude_west`,
// and FitLaws over them with the N of the orbit where N cannot be fitted.
LightCurveAnalysis AnalyseLightCurve(std::vector<LightCurvePoint> comet_points, const LightCurveSelection& selection,
                                     bool split, const OrbitSetup& orbit, double longitude_west);
