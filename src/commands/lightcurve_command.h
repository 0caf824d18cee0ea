// SPDX-License-Identifier: GPL-3.0-or-later
// The command `orbivex-lightcurve`: the observer's own magnitude estimates of
// one comet against time, beside the magnitude its brightness law predicts,
// and M0 and N fitted to what was seen.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `orbivex-lightcurve [OPTION]... COMET` in the current directory: a table of
// the comet's observations with their distances from the Sun and the Earth,
// reduced and predicted magnitudes, or with --csv the same as
// comma-separated values, and the fitted law, to `out`; notes and messages
// to `err`. With --svg FILE it also draws the light curve into FILE, which is
// the only file it writes. Returns the exit status: 0 done, 1 when a file
// cannot be read or written, the elements file holds no such comet or
// nothing can be fitted, 2 for a wrong command line. Throws RunTimeError
// when a file fails to be read after it was opened.
int RunLightCurveCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
