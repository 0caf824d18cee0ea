// SPDX-License-Identifier: GPL-3.0-or-later
// Every command-line companion of ORBIVEX in one table: the name of its
// executable, its Run function, and what the one main of all of them does
// around the Run. A new companion is one entry here and one name in
// src/commands/CMakeLists.txt.
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "commands/chart_command.h"
#include "commands/ephemeris_command.h"
#include "commands/icq_command.h"
#include "commands/import_command.h"
#include "commands/lightcurve_command.h"
#include "commands/make_observations_command.h"
#include "commands/observer_command.h"
#include "commands/season_command.h"
#include "commands/tonight_command.h"

struct Companion {
  std::string_view name;
  // The command itself: its arguments without the program's name, output
  // and messages; returns the exit status.
  int (*run)(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
  // It writes its files in the current folder: the scratch files that killed
  // programs left there are removed first. (A command that writes where the
  // user names a file removes those of that folder itself.)
  bool writes_here = false;
  // It breaks off cleanly by itself on the stop signals (StopOnSignals).
  bool stops_itself = false;
};

inline constexpr std::array<Companion, 9> kCompanions = {{
    {.name = "orbivex-import", .run = RunImportCommand, .writes_here = true, .stops_itself = true},
    {.name = "orbivex-observer", .run = RunObserverCommand, .writes_here = true},
    {.name = "orbivex-ephemeris", .run = RunEphemerisCommand},
    {.name = "orbivex-tonight", .run = RunTonightCommand},
    {.name = "orbivex-season", .run = RunSeasonCommand},
    {.name = "orbivex-lightcurve", .run = RunLightCurveCommand},
    {.name = "orbivex-chart", .run = RunChartCommand},
    {.name = "orbivex-icq", .run = RunIcqCommand, .writes_here = true},
    {.name = "orbivex-make-observations", .run = RunMakeObservationsCommand, .writes_here = true},
}};

// The place of the companion of that name in kCompanions; the size of the
// table when there is none.
constexpr std::size_t CompanionIndex(std::string_view name) {
  std::size_t index = 0;
  while (index < kCompanions.size() && kCompanions[index].name != name) ++index;
  return index;
}

// What every companion needs around its Run: stale scratch files removed,
// the stop signals taken over, a file that fails after it was opened said in
// words with status 1, and so is output that cannot be written. Returns the exit status; a stop signal that
// came is for the caller to end with (EndAsStopSignalWould).
int RunCompanion(const Companion& companion, const std::vector<std::string>& arguments, std::ostream& out,
                 std::ostream& err);
