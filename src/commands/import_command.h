// SPDX-License-Identifier: GPL-3.0-or-later
// The command `orbivex-import [--magnitudes] FILE [NAME]`: the Minor Planet
// Center's list of comet orbits brought into an elements file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Brings the comets of FILE ("-": standard input) into the elements file
// NAME.dat (default Komet) in the current directory: a comet whose
// designation the file holds is refreshed in place (RefreshedRecord), the
// others are appended, and a list that changes nothing leaves the file
// unwritten. The new version of the
// file is written beside it and takes its place in one step, so the file
// either stays as it was or holds every comet imported. The summary goes to
// `out`, every skipped line and every error to `err`, with the bytes of the
// list escaped. Returns the exit status: 0 when comets were imported, 1 when
// FILE could not be read, held no comet to import, the elements file could
// not be written or a stop signal came (see StopOnSignals), 2 for a wrong
// command line.
int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
