// One observation as a line of the 80-column report layout of the
// International Comet Quarterly (ICQ).
#pragma once

#include <string>
#include <string_view>

#include "observations/observation_record.h"

// The line that names the columns; it heads the lines of every conversion.
inline constexpr std::string_view kIcqTemplateLine =
    "IIIYYYYMnL YYYY MM DD.DD eM/mm.m:r AAA.ATF/xxxx /dd.ddnDC /t.ttmANG ICQ XX*OBSxx";

// The observation in the columns of the template line, always 80 characters
// whatever a damaged record holds. The time of day is given in hundredths of
// a day; the remarks and the FST number are not written.
std::string IcqLine(const ObservationRecord& record);
