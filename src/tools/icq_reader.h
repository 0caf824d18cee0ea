// SPDX-License-Identifier: GPL-3.0-or-later
// An observation read from a line of the 80-column report layout of the
// International Comet Quarterly (ICQ), as tools/icq.h writes it.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "observations/observation_record.h"

// The observation of an ICQ line, stored as the input form stores its
// fields, or the reason why the line is none. A line of 130 or more columns
// (the CCD extension) is read for its first 80, a shorter one is taken as
// filled with blanks to 80. The comet's name is its designation, in the
// record's own form: "C/1995 O1", "P/2010 H2", "12P", "73P-C". The columns
// that no field holds (the notes in 26 and 55, the tail's unit in 64, the
// publication code and its note in 69-75) stand in the last remark line as
//   ICQ 26[ ] 55[ ] 64[ ] 69-75[ICQ 22*]
// which IcqLine puts back while the line keeps that form; an observation
// whose kept columns are all blank gets no such line.
std::variant<ObservationRecord, std::string> ObservationFromIcqLine(std::string_view line);
