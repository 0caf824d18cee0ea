// SPDX-License-Identifier: GPL-3.0-or-later
// The command `orbivex-make-observations TEXT NAME`, which makes the demo
// folder's observation file from the readable example observations; built,
// not installed.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The observations of the text file TEXT (see observation_text.h) written as
// the observation file NAME.dat in the current directory, newest first.
// Nothing is written when a line is not an observation. Returns the exit
// status: 0 written, 1 when TEXT cannot be read, holds a line that is no
// observation or NAME.dat cannot be written, 2 for a wrong command line.
int RunMakeObservationsCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
