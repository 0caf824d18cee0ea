// SPDX-License-Identifier: GPL-3.0-or-later
// One observation written as a line of the 80-column report layout of the
// International Comet Quarterly (ICQ); tools/icq_reader.h reads such a line
// back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "observations/observation_record.h"

// The line that names the columns; it heads the lines of every conversion.
inline constexpr std::string_view kIcqTemplateLine =
    "IIIYYYYMnL YYYY MM DD.DD eM/mm.m:r AAA.ATF/xxxx /dd.ddnDC /t.ttmANG ICQ XX*OBSxx";

inline constexpr std::size_t kIcqLineLength = 80;

// The observation in the columns of the template line, always 80 characters
// whatever a damaged record holds: every number with its point under the
// template's (a whole number ending just before it), a mark beside its
// number. The time of day is given in hundredths of a day; the remarks and
// the FST number are not written, except that an observation read from an
// ICQ line gets back the columns that no field of the record holds or
// places (see ObservationFromIcqLine).
std::string IcqLine(const ObservationRecord& record);
// The same into `line`, whose room serves again: an import gives out every
// line it reads.
void WriteIcqLine(const ObservationRecord& record, std::string& line);
