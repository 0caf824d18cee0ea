// SPDX-License-Identifier: GPL-3.0-or-later
// The three screens that start an ephemeris run or an appulse search: the
// comet, its stored elements, and the series of dates.
#pragma once

#include "elements/comet_record.h"
#include "ephemeris/state.h"

// The series of dates as the request screen collects it.
struct RequestedSeries {
  std::int16_t day, month, year;
  double step;  // days
  std::int16_t iterations;
  char time_mode_letter;  // 'U', 'M', 'E' or 'T'
  double hours, minutes;  // the time of 'T', UT
  // The Sun's depth below the horizon at the limits of M and E, degrees;
  // the request screen's is that of astronomical twilight.
  double twilight_depth = kAstronomicalTwilight;
};

// The request for `series` at `site`. In modes M and E the first date's
// twilight limits give the time of calculation (the Sun's lowest point in
// a night without them, or in a day dark throughout before any are known);
// `twilight` keeps the limits of the last date that had them, and is
// updated.
EphemerisRequest MakeEphemerisRequest(const RequestedSeries& series, const ObservingSite& site,
                                      TwilightLimits& twilight);

// The comet's orbit in the form the position computation takes, with its
// motion under the planets (IntegratedMotion) unless two-body motion is
// asked for.
OrbitSetup OrbitSetupFrom(const CometRecord& comet, Motion motion = Motion::kIntegrated);

// The comet picker, then the chosen comet's elements report, which stays on
// the screen; CurrentComet and CurrentOrbit are filled. False when no comet
// was chosen (LastKey is ESC when the user left the picker) or the elements
// file could not be read; the caller then returns to its menu.
bool LoadCometForEphemeris();

// "Take over data ?" under the elements report; true for Yes.
bool AskTakeOverElements();

// The request screen, starting from today's date, one day, 0 h UT and 150
// positions; ESC confirms it and fills CurrentRequest. LastKey is "0" on
// return, so the ESC that confirmed is not taken for an abandon.
void EphemerisRequestDialog();
