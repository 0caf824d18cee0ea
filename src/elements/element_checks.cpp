#include "elements/element_checks.h"

#include <optional>

#include "elements/comet_record.h"
#include "platform/pascal_text.h"
#include "screen/input.h"
#include "screen/kit.h"

namespace {

NumberCheck Refused() { return {0, false, true}; }

NumberCheck Taken(double value, bool in_range) { return {value, in_range, !in_range}; }

}  // namespace

NumberCheck Between(std::string_view text, double low, double high) {
  const std::optional<double> value = ParseReal(text);
  if (!value) return Refused();
  return Taken(*value, *value > low && *value < high);
}

NumberCheck Between(std::string_view text, OpenRange range) { return Between(text, range.low, range.high); }

NumberCheck FromTo(std::string_view text, double low, double high) {
  const std::optional<double> value = ParseReal(text);
  if (!value) return Refused();
  return Taken(*value, *value >= low && *value <= high);
}

NumberCheck WholeFromTo(std::string_view text, double low, double high) {
  const std::optional<std::int32_t> value = ParseInt(text);
  if (!value) return Refused();
  return Taken(*value, *value >= low && *value <= high);
}

NumberCheck CheckPeriod(std::string_view text) { return FromTo(text, 0, kMaxPeriodYears); }

NumberCheck CheckEquinox(std::string_view text) {
  const std::optional<double> value = ParseReal(text);
  if (!value) return Refused();
  return Taken(*value, *value == 1950 || *value == 2000);
}

NumberCheck CheckMonth(std::string_view text) {
  return WholeFromTo(text, kPerihelionMonthRange.first, kPerihelionMonthRange.last);
}
NumberCheck CheckDistance(std::string_view text) { return Between(text, kPerihelionDistanceRange); }
NumberCheck CheckEccentricity(std::string_view text) { return Between(text, kEccentricityRange); }
NumberCheck CheckAngle(std::string_view text) { return Between(text, kAngleRange); }
NumberCheck CheckMagnitudeN(std::string_view text) { return Between(text, kMagnitudeNRange); }

AcceptedNumber AskNumber(int col, int row, int width, NumberRule rule) {
  for (;;) {
    std::string text = EditField(col, row, width);
    const NumberCheck check = rule(text);
    if (check.beep) Beep();
    if (check.accepted) return {check.value, std::move(text)};
  }
}
