// The checks of typed element values that the input and the correction forms
// share: each form asks a field again until its check accepts the text.
#pragma once

#include <string>
#include <string_view>

#include "elements/comet_record.h"

struct NumberCheck {
  double value;   // 0 when the text is not a number
  bool accepted;  // the value goes into the record
  bool beep;      // the check rings the bell (also, for a few fields, on acceptance)
};
using NumberRule = NumberCheck (*)(std::string_view text);

// A number strictly between the bounds; anything else rings.
NumberCheck Between(std::string_view text, double low, double high);
NumberCheck Between(std::string_view text, OpenRange range);
// A number from `low` to `high`; anything else rings.
NumberCheck FromTo(std::string_view text, double low, double high);
// A whole number from `low` to `high`; anything else rings.
NumberCheck WholeFromTo(std::string_view text, double low, double high);

// The ranges that both forms give the stored fields.
NumberCheck CheckPeriod(std::string_view text);
NumberCheck CheckEquinox(std::string_view text);
NumberCheck CheckMonth(std::string_view text);
NumberCheck CheckDistance(std::string_view text);
NumberCheck CheckEccentricity(std::string_view text);
NumberCheck CheckAngle(std::string_view text);
NumberCheck CheckMagnitudeN(std::string_view text);

struct AcceptedNumber {
  double value;
  std::string text;
};
// Edits the field of `width` at (col,row) until `rule` accepts the text;
// every ringing check sounds the beep.
AcceptedNumber AskNumber(int col, int row, int width, NumberRule rule);
