// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/element_checks.h"

#include <cmath>
#include <optional>

#include "astro/calendar.h"
#include "elements/comet_record.h"
#include "platform/pascal_text.h"

NumberCheck CheckPeriod(std::string_view text) { return FromTo(text, 0, kMaxPeriodYears); }

NumberCheck CheckEquinox(std::string_view text) {
  const std::optional<double> value = ParseReal(text);
  if (!value) return NotANumber();
  const bool known = *value == 1950 || *value == 2000;
  return {*value, known, !known};
}

NumberCheck CheckDistance(std::string_view text) { return Between(text, kPerihelionDistanceRange); }
NumberCheck CheckEccentricity(std::string_view text) { return Between(text, kEccentricityRange); }
NumberCheck CheckAngle(std::string_view text) { return Between(text, kAngleRange); }
NumberCheck CheckMagnitudeN(std::string_view text) { return Between(text, kMagnitudeNRange); }

bool PerihelionDayInMonth(double day, std::int16_t month, std::int16_t year) {
  if (day < 1 || month < 1 || month > 12) return true;
  return IsCalendarDate(static_cast<std::int16_t>(std::trunc(day)), month, year);
}
