// SPDX-License-Identifier: GPL-3.0-or-later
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

// A record of an elements file refreshed from the list's record of the same
// comet: the orbit, its period and equinox and the epoch are the list's,
// and so are the remarks an import wrote (when the first begins "MPC
// elements"); the name, the discovery date and the observer's own remarks
// stay. The magnitude law stays too, as an observer may have set it by hand,
// unless `take_magnitudes` asks for the list's or the record has none (M0
// and N both 0).
CometRecord RefreshedRecord(const CometRecord& stored, const CometRecord& listed, bool take_magnitudes);

// The designation as records are matched by it: without blanks, in capitals
// (the comet search stores designations without their blanks).
std::string DesignationKey(std::string_view designation);
