// SPDX-License-Identifier: GPL-3.0-or-later
// The command `orbivex-observer`, which shows or writes the observer identity
// "Beo.USR" that the program itself only reads.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Without options, writes the identity stored in "Beo.USR" of the current
// directory to `out`, one labelled line per field. With --first-name,
// --last-name, --address1, --address2 and --code, writes "Beo.USR" with those
// values and the stored values of the fields not given. Messages go to `err`.
// Returns the exit status: 0 done, 1 when "Beo.USR" could not be read or
// written, 2 for a wrong command line or a value that does not fit its field
// (the file is then left as it was). Throws RunTimeError when Beo.USR fails
// to be read after it was opened.
int RunObserverCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
