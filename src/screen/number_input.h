// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers typed into a field and the range checks every form applies to them:
// a form asks a field again until its check accepts the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A range whose bounds are not part of it, and one of whole numbers whose
// bounds are.
struct OpenRange {
  double low, high;
};
struct WholeRange {
  std::int16_t first, last;
};

inline constexpr WholeRange kMonthRange{1, 12};

struct NumberCheck {
  double value;   // 0 when the text is not a number
  bool accepted;  // the value is taken
  bool beep;      // the check rings the bell (also, for a few fields, on acceptance)
};
using NumberRule = NumberCheck (*)(std::string_view text);

// Anything that is not a number: refused with the bell.
NumberCheck NotANumber();
// A number strictly between the bounds; anything else rings.
NumberCheck Between(std::string_view text, double low, double high);
NumberCheck Between(std::string_view text, OpenRange range);
// A number from `low` to `high`; anything else rings.
NumberCheck FromTo(std::string_view text, double low, double high);
// A number from `low` up to, not including, `high`; anything else rings.
NumberCheck FromBelow(std::string_view text, double low, double high);
// A whole number from `low` to `high`; anything else rings.
NumberCheck WholeFromTo(std::string_view text, double low, double high);
NumberCheck WholeFromTo(std::string_view text, WholeRange range);
// A month, 1 to 12.
NumberCheck CheckMonth(std::string_view text);

struct AcceptedNumber {
  double value;
  std::string text;
};
// Edits the field of `width` at (col,row) until `rule` accepts the text;
// every ringing check sounds the beep.
AcceptedNumber AskNumber(int col, int row, int width, NumberRule rule);
// The same in a form that ESC leaves from any field: nothing then.
std::optional<AcceptedNumber> AskNumberOrEscape(int col, int row, int width, NumberRule rule);
