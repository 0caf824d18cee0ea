// SPDX-License-Identifier: GPL-3.0-or-later
// The command `orbivex-ephemeris`: the ephemeris of one comet of the
// elements file, computed as the program's run computes it, for scripts and
// a quick look without the full screen.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `orbivex-ephemeris [OPTION]... COMET` in the current directory: the table
// of the ephemeris text file, or with --csv every value of each position, to
// `out`; messages to `err`. Writes no file. Returns the exit status: 0 done,
// 1 when the elements file cannot be read or holds no such comet, 2 for a
// wrong command line or a value out of the request screen's ranges. Throws
// RunTimeError when a file fails after it was opened.
int RunEphemerisCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
