// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/report.h"

#include <array>
#include <string>

#include "elements/comet_picker.h"
#include "elements/comet_record.h"
#include "elements/database.h"
#include "elements/element_checks.h"
#include "elements/state.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "platform/real48.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/field_form.h"
#include "screen/file_notices.h"
#include "screen/input.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/record_rewrite.h"

namespace {

constexpr int kFieldCount = 20;
constexpr int kFirstRow = 3;
constexpr int kValueColumn = 29;

// The report and the correction show the fields under the same labels, one
// per row from row 3.
constexpr std::array<const char*, kFieldCount> kLabels = {
    "Name of the comet         : ", "Provisional name          : ", "Date of discovery         : ",
    "Time of orbitation        : ", "Epoche of elements        : ", "Equinox     (1950/2000)   : ",
    "Year of perihelion        : ", "Month of perihelion       : ", "Day of perihelion         : ",
    "Distanz of perihelion  q  : ", "Eccentricity           e  : ", "Argument of perihelion p  : ",
    "Longitude asc. node    w  : ", "Inclination            i  : ", "Param. of brightness  M0  : ",
    "Param. of brightness  N   : ", "Remarks                   : ", "Remarks                   : ",
    "Remarks                   : ", "Remarks                   : ",
};

// The picked comet read into CurrentComet from the file left open.
bool ReadPickedComet(RecordFile& file) {
  if (!PickAndOpen(file)) return false;
  CurrentComet = ReadCometRecord(file, SelectedComet);
  return true;
}

enum ReportedField { kEpochField = 4, kYearField = 6, kMonthField = 7, kDayField = 8 };

void WriteTitle(int x, int y, std::string_view title) {
  SetColours(Colours.ValueText, Colours.BoxBackground);
  WriteAt(x, y, title);
  TextBackground(Colours.ScreenBackground);
}

}  // namespace

void WriteElementsReport(const CometRecord& comet, const ElementsReportLayout& layout) {
  WriteTitle(20, 1, " R E P O R T  O F  T H E  S T O R E D  D A T A ");
  WriteLn();
  WriteLn();
  const int d = layout.element_decimals;
  const std::array<std::string, kFieldCount> values = {
      comet.comet_name.str(),
      comet.provisional_designation.str(),
      comet.discovery_date.str(),
      FormatReal(comet.period_years, 14, 2),
      comet.epoch_text.str(),
      FormatReal(comet.equinox, 14, 2),
      FormatInt(comet.perihelion_year, 14),
      FormatInt(comet.perihelion_month, 14),
      FormatReal(comet.perihelion_day, 14, d),
      FormatReal(comet.perihelion_distance, 14, d),
      FormatReal(comet.eccentricity, 14, d),
      FormatReal(comet.arg_perihelion, 14, d),
      FormatReal(comet.ascending_node, 14, d),
      FormatReal(comet.inclination, 14, d),
      FormatReal(comet.magnitude_m0, 14, 2),
      FormatReal(comet.magnitude_n, 14, 2),
      comet.remarks[0].str(),
      comet.remarks[1].str(),
      comet.remarks[2].str(),
      comet.remarks[3].str(),
  };
  for (int field = 0; field < kFieldCount; ++field) {
    if (field == kEpochField && !layout.epoch_row) continue;
    TextColor(field == 0 ? Colours.LabelText : layout.value_colour);
    Write(kLabels[field]);
    WriteGlyphs(values[field]);
    WriteLn();
  }
}

namespace {

// --- Correction ---------------------------------------------------------

// How a field is edited: a text is padded to the edit width; a number is
// checked by its rule and shown with the widths and decimals of the table
// (decimals below 0 for a whole number).
struct CorrectionField {
  int edit_width;
  NumberRule rule;  // none for a text
  int opening_width;
  int shown_width;  // after an accepted edit
  int decimals;
  int blanked_before_edit;
  double CometRecord::*real;
  std::int16_t CometRecord::*whole;
};

// Fewer than four characters ring; a four-digit year outside 1801 to 2399 is
// only asked again.
NumberCheck CorrectionYear(std::string_view text) {
  const NumberCheck year = WholeFromTo(text, kPerihelionYearRange.first, kPerihelionYearRange.last);
  return {year.value, year.accepted, text.size() < 4 || !ParseInt(text)};
}

NumberCheck CorrectionDay(std::string_view text) { return Between(text, kPerihelionDayRange); }
// Narrower than the input form allows, as this screen has always been.
NumberCheck CorrectionMagnitudeM0(std::string_view text) { return Between(text, -10, 25); }

constexpr CorrectionField TextField(int width) { return {width, nullptr, 0, 0, 0, 0, nullptr, nullptr}; }
constexpr CorrectionField RealField(int width, NumberRule rule, int shown_width, int decimals,
                                    double CometRecord::*real) {
  return {width, rule, shown_width, shown_width, decimals, 0, real, nullptr};
}

constexpr std::array<CorrectionField, kFieldCount> kCorrectionFields = {{
    TextField(32),  // name
    TextField(12),  // provisional designation
    TextField(10),  // date of discovery
    {7, CheckPeriod, 4, 7, 2, 0, &CometRecord::period_years, nullptr},
    TextField(10),  // epoch
    // The equinox's text is wider than its field.
    {4, CheckEquinox, 4, 4, 1, 6, &CometRecord::equinox, nullptr},
    {4, CorrectionYear, 4, 4, -1, 0, nullptr, &CometRecord::perihelion_year},
    {2, CheckMonth, 2, 2, -1, 0, nullptr, &CometRecord::perihelion_month},
    RealField(10, CorrectionDay, 10, 7, &CometRecord::perihelion_day),
    RealField(10, CheckDistance, 10, 7, &CometRecord::perihelion_distance),
    RealField(10, CheckEccentricity, 10, 7, &CometRecord::eccentricity),
    RealField(10, CheckAngle, 10, 7, &CometRecord::arg_perihelion),
    RealField(10, CheckAngle, 10, 7, &CometRecord::ascending_node),
    RealField(10, CheckAngle, 10, 7, &CometRecord::inclination),
    RealField(4, CorrectionMagnitudeM0, 4, 1, &CometRecord::magnitude_m0),
    RealField(4, CheckMagnitudeN, 4, 1, &CometRecord::magnitude_n),
    TextField(40),
    TextField(40),
    TextField(40),
    TextField(40),  // remarks
}};

std::string NumberText(const CorrectionField& field, double value, int width) {
  return field.decimals < 0 ? FormatInt(static_cast<std::int64_t>(value), width)
                            : FormatReal(value, width, field.decimals);
}

class CorrectionScreen {
 public:
  void Run(RecordFile& file);

 private:
  void BuildTexts();
  void Edit(int field);
  void KeepDayInMonth();
  void TakeOver();
  static int RowOf(int field) { return kFirstRow + field; }

  std::array<std::string, kFieldCount> texts_;
};

void CorrectionScreen::BuildTexts() {
  const CometRecord& comet = CurrentComet;
  texts_[0] = comet.comet_name.str();
  texts_[1] = comet.provisional_designation.str();
  texts_[2] = comet.discovery_date.str();
  texts_[4] = comet.epoch_text.str();
  for (std::size_t line = 0; line < comet.remarks.size(); ++line) texts_[16 + line] = comet.remarks[line].str();
  for (int field = 0; field < kFieldCount; ++field) {
    const CorrectionField& f = kCorrectionFields[field];
    if (f.real != nullptr) texts_[field] = NumberText(f, comet.*f.real, f.opening_width);
    if (f.whole != nullptr) texts_[field] = NumberText(f, comet.*f.whole, f.opening_width);
  }
}

void CorrectionScreen::Edit(int field) {
  const CorrectionField& f = kCorrectionFields[field];
  const int row = RowOf(field);
  if (f.rule == nullptr) {
    texts_[field] = PadRight(EditField(kValueColumn, row, f.edit_width), static_cast<std::size_t>(f.edit_width));
    return;
  }
  if (f.blanked_before_edit > 0)
    WriteAt(kValueColumn, row, std::string(static_cast<std::size_t>(f.blanked_before_edit), ' '));
  texts_[field] = NumberText(f, AskNumber(kValueColumn, row, f.edit_width, f.rule).value, f.shown_width);
  if (field == kYearField || field == kMonthField || field == kDayField) KeepDayInMonth();
}

// The perihelion's day is one that its month has: after the year, the month
// or the day is changed, a day that the month does not have (31 February)
// rings and is asked again in its place.
void CorrectionScreen::KeepDayInMonth() {
  const CorrectionField& day = kCorrectionFields[kDayField];
  const int row = RowOf(kDayField);
  while (!PerihelionDayInMonth(ParseReal(texts_[kDayField]).value_or(0),
                               static_cast<std::int16_t>(ParseInt(texts_[kMonthField]).value_or(0)),
                               static_cast<std::int16_t>(ParseInt(texts_[kYearField]).value_or(0)))) {
    Beep();
    texts_[kDayField] = NumberText(day, AskNumber(kValueColumn, row, day.edit_width, day.rule).value, day.shown_width);
    SetColours(Colours.ChoiceText, Colours.ChoiceBackground);
    GotoXY(kValueColumn, row);
    WriteGlyphs(texts_[kDayField]);
  }
}

// Every number is stored as its text shows it, so the correction rounds all
// of them to the decimals shown, edited or not.
void CorrectionScreen::TakeOver() {
  CometRecord& comet = CurrentComet;
  comet.comet_name = texts_[0];
  comet.provisional_designation = texts_[1];
  comet.discovery_date = texts_[2];
  comet.epoch_text = texts_[4];
  for (std::size_t line = 0; line < comet.remarks.size(); ++line) comet.remarks[line] = texts_[16 + line];
  for (int field = 0; field < kFieldCount; ++field) {
    const CorrectionField& f = kCorrectionFields[field];
    if (f.real != nullptr) comet.*f.real = ParseReal(texts_[field]).value_or(0);
    if (f.whole != nullptr) comet.*f.whole = static_cast<std::int16_t>(ParseInt(texts_[field]).value_or(0));
  }
}

void CorrectionScreen::Run(RecordFile& file) {
  BuildTexts();
  WriteTitle(20, 1, " C O R R E C T I O N  O F  E L E M E N T S ");
  TextColor(Colours.LabelText);
  for (int field = 0; field < kFieldCount; ++field) WriteAt(1, RowOf(field), kLabels[field]);
  WriteAt(1, 25, std::string(" Select ") + " =  " + kArrowUp + "  " + kArrowDown);
  WriteAt(25, 25, " [ESC] =  Save / Exit      k = correction ");
  for (int field = 0; field < kFieldCount; ++field) {
    GotoXY(kValueColumn, RowOf(field));
    WriteGlyphs(texts_[field]);
  }

  RunFieldForm(kValueColumn, kFirstRow, texts_, {Colours.ChoiceSelectedText, Colours.ChoiceSelectedBackground},
               {Colours.ChoiceText, Colours.ChoiceBackground}, [this](int field) { Edit(field); });

  if (!AskTakeOver(1, 23)) return;
  TakeOver();
  if (!ReplaceRecord(file, SelectedComet, EncodeCometRecord(CurrentComet))) return;
  OpenPanel(1, 1, 80, 25, Colours.BarBackground);
}

}  // namespace

void VerifyInput() {
  ClrScr();
  RecordFile file(kCometRecordSize);
  if (!ReadPickedComet(file)) return;
  const CometRecord& comet = CurrentComet;
  // The picker leaves its own colours in force; the report is a form.
  SetColours(Colours.LabelText, Colours.ScreenBackground);
  ClrScr();
  WriteElementsReport(comet, {9, true, Colours.ValueText});
  WaitForReturn(1, 25);
}

void ShortInformation() {
  ClrScr();
  TextColor(Colours.LabelText);
  RecordFile file(kCometRecordSize);
  if (!ReadPickedComet(file)) return;
  CometRecord& comet = CurrentComet;
  ClrScr();
  WriteTitle(25, 2, " S H O R T  I N F O R M A T I O N ");
  const auto field = [](int x, int y, std::string_view label, std::string_view value) {
    TextColor(Colours.LabelText);
    WriteAt(x, y, label);
    TextColor(Colours.ValueText);
    WriteGlyphs(value);
  };
  field(1, 6, "Comet : ", comet.comet_name);
  GotoXY(32, 6);
  WriteGlyphs(comet.provisional_designation);
  field(1, 9, "Time of orbitation : ", FormatReal(comet.period_years, 11, 2));
  // Only one period is added, however long ago the perihelion was.
  comet.return_year = Real48Round(SystemDate().year > comet.perihelion_year ? comet.perihelion_year + comet.period_years
                                                                            : comet.perihelion_year);
  field(50, 9, "Date of return     : ", FormatReal(comet.return_year, 4, 2));
  field(1, 15, "Remarks     : ", comet.remarks[0]);
  for (std::size_t line = 1; line < comet.remarks.size(); ++line)
    field(1, 15 + static_cast<int>(line), "            : ", comet.remarks[line]);
  WaitForReturn(1, 23);
}

void CorrectData() {
  ClrScr();
  RecordFile file(kCometRecordSize);
  if (!PickAndOpen(file) || !RequireWritable(file.path())) return;
  ClrScr();
  ShowCursor();
  CurrentComet = ReadCometRecord(file, SelectedComet);
  CorrectionScreen().Run(file);
}
