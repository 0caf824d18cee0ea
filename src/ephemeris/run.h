// SPDX-License-Identifier: GPL-3.0-or-later
// The ephemeris run: a position for every date of the request, shown while it
// is computed and kept in EphemerisTable.
#pragma once

#include <string>
#include <string_view>

// The Ephemerides menu's " Calculate Ephemerides ": comet, elements report,
// request screen, then the run. Leaving the picker or answering No keeps the
// table of an earlier run.
void CalculateEphemeris();

// The run of CurrentRequest for CurrentOrbit, titled after CurrentComet. The
// keyboard is polled once per position; ESC stops the run after the position
// in progress and keeps the positions so far.
void RunEphemeris();

// The comet's title in every output: the name without the 29 - p characters
// after its first blank at place p (of a name padded to 32, that keeps the
// first word, the blank and the last three characters), six blanks and the
// designation, cut to 32. A name without a blank is kept whole.
std::string EphemerisCometTitle(std::string_view name, std::string_view designation);
