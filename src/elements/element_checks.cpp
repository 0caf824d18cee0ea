#include "elements/element_checks.h"

#include <optional>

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
