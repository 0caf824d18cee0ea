// SPDX-License-Identifier: GPL-3.0-or-later
// The positions of the last run on the screen, in a text file and on the
// printer. None of them computes a position or changes the table.
#pragma once

#include <string>
#include <vector>

#include "ephemeris/state.h"

// The text file of an ephemeris: its heading, for the comet of the last run
// (ephemeris_comet_title), the site in force and the time of calculation of
// `request` (the twilight limits, 0 h UT or the time typed), and one line
// per row.
std::vector<std::string> EphemerisTextHeading(const EphemerisRequest& request);
std::string EphemerisTextLine(const EphemerisRow& row);

// False, after saying so, when no ephemeris has been calculated in this run;
// the three functions below then return.
bool RequireEphemeris();

// " Watch Calculations ": the table a page of 21 rows at a time.
void ShowPositions();
// " Save Positions (TXT) ": the file dialog, then the table as a text file
// (a new one, or a further block appended to an existing one).
void SavePositionsText();
// " Print Positions ": the printer test, then the table as one printout.
void PrintPositions();
