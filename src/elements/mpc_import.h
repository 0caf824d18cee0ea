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
// elements file NAME.dat (default Komet) in the current directory. The summary
// goes to `out`, every skipped line and every error to `err`. Returns the exit
// status: 0 when FILE was read, 1 when FILE or the elements file failed, 2 for
// a wrong command line.
int ImportMpcComets(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
