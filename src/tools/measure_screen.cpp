// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/measure_screen.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pascal_text.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/number_input.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"
#include "tools/measure.h"

namespace {

// A wrong entry is simply asked again, without the bell.
NumberCheck Quiet(NumberCheck check) {
  check.beep = false;
  return check;
}

// From 0 up to, but not including, `limit`.
NumberCheck BelowLimit(std::string_view text, double limit) {
  NumberCheck check = FromTo(text, 0, limit);
  check.accepted = check.accepted && check.value < limit;
  return Quiet(check);
}

NumberCheck WholeHours(std::string_view text) { return Quiet(WholeFromTo(text, 0, 23)); }
NumberCheck WholeSixtieths(std::string_view text) { return Quiet(WholeFromTo(text, 0, 59)); }
NumberCheck WholeDegrees(std::string_view text) { return Quiet(WholeFromTo(text, -90, 90)); }
NumberCheck Hours(std::string_view text) { return BelowLimit(text, 24); }
NumberCheck Sixtieths(std::string_view text) { return BelowLimit(text, 60); }
NumberCheck Degrees(std::string_view text) { return Quiet(FromTo(text, -90, 90)); }
NumberCheck Millimetres(std::string_view text) { return Quiet(Between(text, 0, HUGE_VAL)); }

// The first star's hours, minutes and degrees are whole numbers; the second
// star's are not.
struct StarRules {
  NumberRule hours, minutes, seconds, degrees, arcminutes, arcseconds;
};
constexpr StarRules kFirstStar{WholeHours, WholeSixtieths, Sixtieths, WholeDegrees, WholeSixtieths, Sixtieths};
constexpr StarRules kSecondStar{Hours, Sixtieths, Sixtieths, Degrees, Sixtieths, Sixtieths};

constexpr int kFieldWidth = 2;
// Wide enough for "-90", and for "-0" to carry the sign of a declination
// between -1 and 0 degrees.
constexpr int kDegreesWidth = 3;

// Nothing when the user left with ESC.
std::optional<AcceptedNumber> Ask(int col, int row, int width, NumberRule rule) {
  WriteAt(col, row, "    ");
  return AskNumberOrEscape(col, row, width, rule);
}

// The value of a field into `value`; false after ESC.
bool Take(double& value, int col, int row, NumberRule rule) {
  const std::optional<AcceptedNumber> taken = Ask(col, row, kFieldWidth, rule);
  if (taken) value = taken->value;
  return taken.has_value();
}

// The star's six values, asked on the four rows from `row`; nothing when the
// user left with ESC.
std::optional<StarCoordinates> AskStar(int row, char number, const StarRules& rules) {
  StarCoordinates star{};
  WriteAt(1, row, std::string("Coordinates of star   ") + number + " : ");
  WriteAt(1, row + 1, "Hours   :         Minutes :          Seconds  :     ");
  if (!Take(star.ra_hours, 10, row + 1, rules.hours) || !Take(star.ra_minutes, 28, row + 1, rules.minutes) ||
      !Take(star.ra_seconds, 48, row + 1, rules.seconds))
    return std::nullopt;
  WriteAt(1, row + 2, std::string("Declination of star  ") + number + " : ");
  WriteAt(1, row + 3, "Degr.:           Minutes :          Seconds  :     ");
  const std::optional<AcceptedNumber> degrees = Ask(7, row + 3, kDegreesWidth, rules.degrees);
  if (!degrees) return std::nullopt;
  // The minus of "-0" counts as much as that of "-45".
  star.south = Trimmed(degrees->text).starts_with('-');
  star.dec_degrees = std::abs(degrees->value);
  if (!Take(star.dec_minutes, 28, row + 3, rules.arcminutes) || !Take(star.dec_seconds, 48, row + 3, rules.arcseconds))
    return std::nullopt;
  return star;
}

}  // namespace

void MeasureImages() {
  ScreenDirty = true;
  ShowCursor();
  OpenPanel(1, 7, 80, 24, Colours.WorkAreaBackground);
  OpenPanel(10, 8, 70, 24, Colours.ScreenBackground);
  TextColor(Colours.MenuItemText);
  // ESC in any field returns to the menu, nothing computed.
  const std::optional<StarCoordinates> first = AskStar(1, '1', kFirstStar);
  if (!first) return;
  const std::optional<StarCoordinates> second = AskStar(7, '2', kSecondStar);
  if (!second) return;
  TextColor(Colours.LabelText);
  WriteAt(1, 11, "Distanz in milimeters? : ");
  WriteAt(25, 11, "     ");
  const std::optional<AcceptedNumber> millimetres = AskNumberOrEscape(25, 11, 3, Millimetres);
  if (!millimetres) return;

  const ImageMeasurement result = MeasureImage(*first, *second, millimetres->value);
  WriteAt(1, 12, "Degree Minutes Seconds");
  WriteAt(1, 13, DegreesMinutesSecondsRow(result.distance));
  WriteAt(1, 14, "1 milimeter = Degree Minutes  Seconds ");
  WriteAt(1, 15, std::string(17, ' ') + DegreesMinutesSecondsRow(result.scale));
  WaitForReturn(1, 16);
}
