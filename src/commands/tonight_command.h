// SPDX-License-Identifier: GPL-3.0-or-later
// The command `orbivex-tonight`: which comets of the elements file are worth
// looking at in one night, computed as the program's run computes a position.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `orbivex-tonight [OPTION]...` in the current directory: every comet of the
// elements file followed through the dark hours of the night that starts on
// --date, between the evening and the morning limit of astronomical
// twilight; those bright and high enough at their highest point there go to
// `out` with that moment, brightest first, as a table or with --csv as
// comma-separated values; messages to `err`. Writes no file.
// Returns the exit status: 0 done (an empty list too), 1 when the elements
// file cannot be read, 2 for a wrong command line or a value out of range.
// Throws RunTimeError when a file fails after it was opened.
int RunTonightCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
