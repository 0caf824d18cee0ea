// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/number_input.h"

#include <optional>

#include "platform/pascal_text.h"
#include "screen/input.h"
#include "screen/prompts.h"

namespace {

NumberCheck Taken(double value, bool in_range) { return {value, in_range, !in_range}; }

std::optional<AcceptedNumber> Ask(int col, int row, int width, NumberRule rule, bool escape_leaves) {
  for (;;) {
    std::optional<std::string> text =
        escape_leaves ? EditFieldOrEscape(col, row, width) : std::optional(EditField(col, row, width));
    if (!text) return std::nullopt;
    const NumberCheck check = rule(*text);
    if (check.beep) Beep();
    if (check.accepted) return AcceptedNumber{check.value, std::move(*text)};
  }
}

}  // namespace

NumberCheck NotANumber() { return {0, false, true}; }

NumberCheck Between(std::string_view text, double low, double high) {
  const std::optional<double> value = ParseReal(text);
  if (!value) return NotANumber();
  return Taken(*value, *value > low && *value < high);
}

NumberCheck Between(std::string_view text, OpenRange range) { return Between(text, range.low, range.high); }

NumberCheck FromTo(std::string_view text, double low, double high) {
  const std::optional<double> value = ParseReal(text);
  if (!value) return NotANumber();
  return Taken(*value, *value >= low && *value <= high);
}

NumberCheck FromBelow(std::string_view text, double low, double high) {
  const std::optional<double> value = ParseReal(text);
  if (!value) return NotANumber();
  return Taken(*value, *value >= low && *value < high);
}

NumberCheck WholeFromTo(std::string_view text, double low, double high) {
  const std::optional<std::int32_t> value = ParseInt(text);
  if (!value) return NotANumber();
  return Taken(*value, *value >= low && *value <= high);
}

NumberCheck WholeFromTo(std::string_view text, WholeRange range) { return WholeFromTo(text, range.first, range.last); }

NumberCheck CheckMonth(std::string_view text) { return WholeFromTo(text, kMonthRange); }

AcceptedNumber AskNumber(int col, int row, int width, NumberRule rule) { return *Ask(col, row, width, rule, false); }

std::optional<AcceptedNumber> AskNumberOrEscape(int col, int row, int width, NumberRule rule) {
  return Ask(col, row, width, rule, true);
}
