// SPDX-License-Identifier: GPL-3.0-or-later
// A comet's season as one picture, the nights along the bottom and three
// panels sharing them. Above, each night's dark hours between the Sun's
// limits of twilight, local time up the side, with the comet's window in
// them as a band and its best moment as a line inside it; in the middle,
// the magnitude of the elements' law at each night's best moment with the
// observer's own estimates over it in the light curve's marks, so that a
// comet running ahead of or behind its law shows at once; below, the Moon's
// lit part and its distance from the comet.
#pragma once

#include <vector>

#include "analysis/light_curve.h"
#include "astro/horizon.h"
#include "elements/comet_record.h"
#include "ephemeris/comet_season.h"
#include "ephemeris/state.h"
#include "platform/svg_writer.h"

// What the nights were judged by.
struct SeasonSetting {
  ObservingSite site;
  double depth;         // of the twilight, degrees
  double min_altitude;  // of the window, degrees
};

// The picture of `nights` (at least one) of `comet`, whose orbit is
// `orbit`; of `estimates`, every point of the comet's light curve, those of
// the nights are drawn, each observer in the mark that the light curve gives
// him for the comet.
SvgWriter SeasonPicture(const CometRecord& comet, const OrbitSetup& orbit, const std::vector<SeasonNight>& nights,
                        std::vector<LightCurvePoint> estimates, const SeasonSetting& setting);
