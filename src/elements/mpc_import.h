// Comet elements as the Minor Planet Center publishes them, one comet per line
// of fixed columns (the list "CometEls.txt"), turned into elements records.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "elements/comet_record.h"

// The record for one line of the list, filled as the input form fills it and
// held to the same ranges; or, when the line cannot be taken whole, the
// reason, in words for the user.
std::variant<CometRecord, std::string> CometFromMpcLine(std::string_view line);

// The command `orbivex-import FILE [NAME]`: appends the comets of FILE to the
// elements file NAME.dat (default Komet) in the current directory. The new
// version of the file is written beside it and takes its place in one step,
// so the file either stays as it was or holds every comet imported. The
// summary goes to `out`, every skipped line and every error to `err`, with
// the bytes of the list escaped. Returns the exit status: 0 when comets were
// imported, 1 when FILE could not be read, held no comet to import, or the
// elements file could not be written, 2 for a wrong command line.
int ImportMpcComets(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// From now on SIGINT, SIGTERM and SIGHUP stop an import before its next
// record, with the elements file as it was and no scratch file left;
// ImportMpcComets then returns 1 and ImportStopSignal names the signal, for
// the caller to end as that signal would have ended it. 0 when none came.
void StopImportOnSignals();
int ImportStopSignal();
