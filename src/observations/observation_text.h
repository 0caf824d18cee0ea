// SPDX-License-Identifier: GPL-3.0-or-later
// Observations written as lines of text, for example observations that are
// kept readable and turned into an observation file when it is needed.
//
// One observation a line, its fields separated by "|", blanks around a
// field not counting:
//
//   comet | designation | UT date YYYY-MM-DD | UT time HH:MM | method |
//   magnitude | reference | aperture | type | f/ | power | coma | DC |
//   tail | PA | observer code | remark
//
// The texts are stored as the input form stores them, and the magnitude,
// aperture, coma and tail must pass the form's checks. Lines that are empty
// or begin with "#" are no observations.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "observations/observation_record.h"

// The observation of `line`, or the reason why the line is none.
struct TextObservation {
  std::optional<ObservationRecord> observation;
  std::string error;
};
TextObservation ObservationFromText(std::string_view line);

// Observations as an observation file holds them: the newest first.
void SortNewestFirst(std::vector<ObservationRecord>& observations);
