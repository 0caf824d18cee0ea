// SPDX-License-Identifier: GPL-3.0-or-later
// The ranges that the input and the correction forms give the stored fields
// of a comet.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/number_input.h"

NumberCheck CheckPeriod(std::string_view text);
NumberCheck CheckEquinox(std::string_view text);
NumberCheck CheckDistance(std::string_view text);
NumberCheck CheckEccentricity(std::string_view text);
NumberCheck CheckAngle(std::string_view text);
NumberCheck CheckMagnitudeN(std::string_view text);

// Whether the month of that year has the day of a perihelion (with its
// fraction): not 31.2 February. A day below 1 counts back into the month
// before, as in "January 0.5"; a month outside 1 to 12 cannot tell, and
// lets any day pass until it is mended.
bool PerihelionDayInMonth(double day, std::int16_t month, std::int16_t year);
