// SPDX-License-Identifier: GPL-3.0-or-later
// The command `orbivex-icq`: an archive of observations in the ICQ's
// 80-column lines brought into the observations file, and the observations
// of the file given out as such lines.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `orbivex-icq --import FILE [--observations NAME] [--file ELEMENTS]` in the
// current directory merges the observation lines of FILE into
// the observations file, by date and without one it holds already, names
// every line it skips on `err`, and writes its summary to `out`; `-` reads
// standard input.
// `orbivex-icq [--observations NAME] [--comet TEXT] [--from DATE] [--to DATE]
// [--template]` writes the chosen observations to `out` as ICQ lines, oldest
// first, as Tools > " Convert Obs. (ICQ) " writes them. Returns the exit
// status: 0 done, 1 when the input holds no observation line, nothing is
// chosen, or a file cannot be read or written, 2 for a wrong command line.
// Throws RunTimeError when a file fails to be read after it was opened.
int RunIcqCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
