// SPDX-License-Identifier: GPL-3.0-or-later
// The ephemeris run that the benchmarks measure: Hale-Bopp from 1 January
// 1997, 365 positions at the evening limit of twilight, requested through
// the request screen as the menu does it.
#pragma once

#include "elements/state.h"
#include "ephemeris/request.h"
#include "ephemeris/state.h"
#include "platform/test_doubles.h"

inline void RequestHaleBoppRun365() {
  FixedDate today(DosDate{1997, 1, 1, 3});
  CurrentComet.comet_name = "Hale-Bopp";
  CurrentComet.equinox = 2000;
  CurrentComet.perihelion_year = 1997;
  CurrentComet.perihelion_month = 3;
  CurrentComet.perihelion_day = 29.028;
  CurrentComet.perihelion_distance = 0.926906;
  CurrentComet.eccentricity = 0.994893;
  CurrentComet.arg_perihelion = 130.7391;
  CurrentComet.ascending_node = 281.8153;
  CurrentComet.inclination = 89.7307;
  CurrentOrbit = OrbitSetupFrom(CurrentComet);
  KeyScript keys{Key::Down, Key::Down, Key::Down, Key::Down, "k", "E", Key::Down, "k", "365", Key::Enter, Key::Esc};
  EphemerisRequestDialog();
}
