// SPDX-License-Identifier: GPL-3.0-or-later
// The computation of an ephemeris run without its screen, one date after
// another: the run, the appulse search and the command-line tools all step
// through the dates of a request with these functions, so that each of them
// computes exactly the same positions.
#pragma once

#include "astro/calendar.h"
#include "astro/horizon.h"
#include "astro/text_sink.h"
#include "ephemeris/elements_age.h"
#include "ephemeris/position.h"
#include "ephemeris/state.h"

struct EphemerisStepper {
  OrbitSetup orbit;
  OutputFrame frame;
  EphemerisRequest request;
  SiteHorizon site;
  double t = 0;  // the epoch of the next position
  int k = 1;     // the number of the next position, from 1
  // The last position, from which the motion is taken; for the first, the
  // position one step before it.
  double previous_ra = 0;
  double previous_dec = 0;
  // The twilight limits of the last date that had them.
  TwilightLimits twilight;
  // Fields a time mode does not set keep the previous row's value.
  EphemerisRow row;
  // A date without a night as dark as the limit, and one dark all day, have
  // been met and said.
  bool told_no_night = false;
  bool told_dark_all_day = false;
  // The elements' epoch, and whether a date far from it has been said.
  ElementsAgeWatch age;
};

// A stepper at the first date of `request`.
EphemerisStepper StartEphemeris(const OrbitSetup& orbit, const EphemerisRequest& request, const ObservingSite& site,
                                const TwilightLimits& twilight);

// The comet at the stepper's epoch; solver messages go to `line_out`.
struct EphemerisPoint {
  CalendarDate date;
  CometPosition position;
};
EphemerisPoint ComputePoint(const EphemerisStepper& stepper, TextSink line_out);

// The epoch of position k + 1, from that of position k: in mode U one step
// further, in every other mode jd0 + k * step, so that the positions keep the
// time of day of the first date.
double NextEpoch(const EphemerisRequest& request, int k, double t);

// The row of `point` (motion from the previous position, Moon, altitude and
// the time column of the mode); then the stepper moves on to the next date.
// The first row's motion is taken from a position one step before it,
// computed as every position is. In modes M and E a date without a night
// as dark as the request's twilight shows the time of the Sun's lowest
// point in that night, which the first such date of the run says in one
// line; so does the first date dark all day, and the first date whose
// position is two-body and more than a year from the elements' epoch
// (ElementsAgeNote). The Moon's and the solvers' warnings go to `line_out`
// too.
const EphemerisRow& CompleteRow(EphemerisStepper& stepper, const EphemerisPoint& point, TextSink line_out);
