// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "elements/comet_record.h"
#include "elements/database.h"
#include "elements/element_checks.h"
#include "elements/state.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/disk_space.h"
#include "screen/file_notices.h"
#include "screen/input.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/record_rewrite.h"
#include "screen/state.h"

namespace {

constexpr int kFieldColumn = 29;
constexpr int kShownWidth = 11;

constexpr const char* kLabels[] = {
    "Input name of comet       : ................................ ",
    "Input provisional name    : ............ ",
    "Date of discovery         : .......... ",
    "Time of orbitation        : ...... ",
    "Epoche of elements        : .......... ",
    "Equinox      (1950/2000)  : .... ",
    "Year of perihelion  (YYYY): .... ",
    "Month of perihelion       : .. ",
    "Day of perihelion         : ........... ",
    "Distanz of perihelion  q  : ........... ",
    "Exccentricity          e  : ........... ",
    "Argument of perihelion p  : ........... ",
    "Longitude asc. node    w  : ........... ",
    "Inclination            i  : ........... ",
    "Parameter of brightness M0: ..... ",
    "Parameter of brightness N : ..... ",
    "Remarks                   : ........................................",
    "Remarks                   : ........................................",
    "Remarks                   : ........................................",
    "Remarks                   : ........................................",
};

// Years before 1800 ring; 1800 itself and the years from 2400 are only asked
// again. A non-number counts as 0 and rings.
NumberCheck InputYear(std::string_view text) {
  const NumberCheck year = WholeFromTo(text, kPerihelionYearRange.first, kPerihelionYearRange.last);
  return {year.value, year.accepted, year.value < 1800};
}

// A day below 1 rings even where it is taken, as between 0 and 1.
NumberCheck InputDay(std::string_view text) {
  const NumberCheck day = Between(text, kPerihelionDayRange);
  return {day.value, day.accepted, day.value < 1 || day.value >= 32};
}

NumberCheck InputMagnitudeM0(std::string_view text) { return Between(text, kMagnitudeM0Range); }

std::string AskText(int row, int width) { return EditField(kFieldColumn, row, width); }

double AskReal(int row, int width, NumberRule rule, int decimals) {
  const double value = AskNumber(kFieldColumn, row, width, rule).value;
  WriteAt(kFieldColumn, row, FormatReal(value, kShownWidth, decimals));
  return value;
}

std::int16_t AskWhole(int row, int width, NumberRule rule) {
  const auto value = static_cast<std::int16_t>(AskNumber(kFieldColumn, row, width, rule).value);
  WriteAt(kFieldColumn, row, FormatInt(value, kShownWidth));
  return value;
}

// Fills CurrentComet; false when the user left through an empty name.
bool AskElements() {
  CometRecord& comet = CurrentComet;
  comet = CometRecord{};
  const std::string name = AskText(1, 32);
  if (name.empty()) return false;
  comet.comet_name = PadCometName(name);
  GotoXY(1, 21);
  ClrEol();
  comet.provisional_designation = PadDesignation(AskText(2, 12));
  comet.discovery_date = PadDateText(AskText(3, 10));
  comet.period_years = AskReal(4, 6, CheckPeriod, 2);
  comet.epoch_text = PadDateText(AskText(5, 10));
  comet.equinox = AskReal(6, 4, CheckEquinox, 2);
  comet.perihelion_year = AskWhole(7, 4, InputYear);
  comet.perihelion_month = AskWhole(8, 2, CheckMonth);
  comet.perihelion_day = AskReal(9, 11, InputDay, 8);
  // A day that the month does not have (31 February) rings and is asked again.
  while (!PerihelionDayInMonth(comet.perihelion_day, comet.perihelion_month, comet.perihelion_year)) {
    Beep();
    comet.perihelion_day = AskReal(9, 11, InputDay, 8);
  }
  comet.perihelion_distance = AskReal(10, 11, CheckDistance, 8);
  comet.eccentricity = AskReal(11, 11, CheckEccentricity, 8);
  comet.arg_perihelion = AskReal(12, 11, CheckAngle, 8);
  comet.ascending_node = AskReal(13, 11, CheckAngle, 8);
  comet.inclination = AskReal(14, 11, CheckAngle, 8);
  comet.magnitude_m0 = AskReal(15, 4, InputMagnitudeM0, 2);
  comet.magnitude_n = AskReal(16, 4, CheckMagnitudeN, 2);
  for (std::size_t line = 0; line < comet.remarks.size(); ++line)
    comet.remarks[line] = AskText(17 + static_cast<int>(line), 40);
  return true;
}

}  // namespace

void InputElements() {
  ScreenDirty = true;
  if (!ReserveDiskSpace(kCometInputEstimate)) return;
  const std::string path = ElementsFilePath(DataDirectory, ActiveFileName);
  if (!RequireWritable(path)) return;
  OpenPanel(1, 1, 80, 25, Colours.ScreenBackground);
  ShowCursor();
  TextColor(Colours.LabelText);
  for (const char* label : kLabels) WriteLn(label);
  TextColor(Colours.ValueText + 128);
  WriteAt(30, 21, "Exit through  RETURN ");
  TextColor(Colours.LabelText);
  if (!AskElements()) return;

  if (!AskTakeOver(1, 23)) return;
  // A missing database is begun with this comet.
  std::int32_t position = 0;
  RecordFile file(kCometRecordSize);
  if (file.Open(path)) {
    position = AskTargetPosition(file, "Which position should the data be written to ?   ");
    if (position < 0) return;
    file.Close();
  }
  InsertRecord(path, position, EncodeCometRecord(CurrentComet));
}
