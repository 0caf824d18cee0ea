// SPDX-License-Identifier: GPL-3.0-or-later
// The command `orbivex-season`: a comet's apparition night by night, each
// night judged as orbivex-tonight judges it, as a table and as a picture.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `orbivex-season [OPTION]... COMET` in the current directory: one row for
// each night from --from to --to, the comet's best moment in the dark hours,
// its window above --min-altitude, its magnitude, elongation and the Moon,
// to `out` as a table or with --csv as comma-separated values, and the
// nights of the first, last and longest window; notes and messages to
// `err`. With --svg FILE it also draws the season into FILE, the only file
// it writes. Returns the exit status: 0 done (a season without a window
// too), 1 when a file cannot be read or written or the elements file holds
// no such comet, 2 for a wrong command line or a span of more than two
// years. Throws RunTimeError when a file fails after it was opened.
int RunSeasonCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
