// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/m0_screen.h"

#include <optional>

#include "platform/pascal_text.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/number_input.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"
#include "tools/m0.h"

namespace {

constexpr int kValueColumn = 27;
constexpr int kValueWidth = 5;

// The logarithms need distances above 0.
NumberCheck Magnitude(std::string_view text) { return Between(text, -10, 31); }
NumberCheck Distance(std::string_view text) { return Between(text, 0, 20); }

// The value accepted in the field of `row`, written back with `decimals`;
// nothing when the user left with ESC.
std::optional<double> AskValue(int row, NumberRule rule, int decimals) {
  const std::optional<AcceptedNumber> value = AskNumberOrEscape(kValueColumn, row, kValueWidth, rule);
  if (!value) return std::nullopt;
  WriteAt(kValueColumn, row, FormatReal(value->value, kValueWidth, decimals));
  return value->value;
}

}  // namespace

void CalculateM0() {
  ScreenDirty = true;
  ShowCursor();
  ResetScreenColours();
  OpenPanel(1, 7, 80, 24, Colours.WorkAreaBackground);
  OpenPanel(10, 8, 70, 24, Colours.ScreenBackground);
  TextColor(Colours.LabelText);
  WriteAt(8, 1, "Calculation of Brightnessparameter  M0 ");
  WriteAt(2, 3, "Observed brightness    : .....");
  WriteAt(2, 4, "Distance of Sun        : .....");
  WriteAt(2, 5, "Distance of Earth      : .....");
  WriteAt(2, 7, "New parameter   M0     : ");
  // ESC in any field returns to the menu, nothing computed.
  const std::optional<double> m = AskValue(3, Magnitude, 1);
  if (!m) return;
  const std::optional<double> r = AskValue(4, Distance, 2);
  if (!r) return;
  const std::optional<double> delta = AskValue(5, Distance, 2);
  if (!delta) return;
  WriteAt(kValueColumn, 7, FormatReal(BrightnessParameterM0(*m, *r, *delta), kValueWidth, 1));
  TextColor(Colours.ValueText);
  WaitForReturn(2, 13);
}
