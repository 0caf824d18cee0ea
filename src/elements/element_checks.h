// The ranges that the input and the correction forms give the stored fields
// of a comet.
#pragma once

#include <string_view>

#include "screen/number_input.h"

NumberCheck CheckPeriod(std::string_view text);
NumberCheck CheckEquinox(std::string_view text);
NumberCheck CheckDistance(std::string_view text);
NumberCheck CheckEccentricity(std::string_view text);
NumberCheck CheckAngle(std::string_view text);
NumberCheck CheckMagnitudeN(std::string_view text);
