// Comet elements as the Minor Planet Center publishes them, one comet per line
// of fixed columns (the list "CometEls.txt"), turned into elements records.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "elements/comet_record.h"

// The record for one line of the list, filled as the input form fills it and
// held to the same ranges; or, when the line cannot be taken whole, the
// reason, in words for the user.
std::variant<CometRecord, std::string> CometFromMpcLine(std::string_view line);
