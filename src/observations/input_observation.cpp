// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <optional>
#include <string>

#include "observations/observation_form.h"
#include "observations/observation_record.h"
#include "observations/observations.h"
#include "observations/state.h"
#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/configuration.h"
#include "screen/disk_space.h"
#include "screen/file_notices.h"
#include "screen/input.h"
#include "screen/number_input.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/record_rewrite.h"
#include "screen/state.h"

namespace {

constexpr int kValueColumn = 15;
constexpr int kDateRow = 8;

// The labels of the fields with the dots of their places.
struct Placed {
  int x, y;
  const char* text;
};
constexpr Placed kFields[] = {
    {1, 3, "Comet       : ................................ "},
    {50, 3, "Prov. Name  : ............ "},
    {1, 7, "ICQ-Code    : ..... "},
    {1, kDateRow, "Date  (UT)  : DD.MM.YYYY        Hours: ..        Minutes: ..  "},
    {1, 9, "M M         : . "},
    {1, 10, "Brightness  : ...... "},
    {1, 11, "Reference   : .. "},
    {1, 14, "Aperture    : .... "},
    {1, 15, "Type        : . "},
    {1, 16, "f/          : .. "},
    {1, 17, "Magnificatio: .... "},
    {1, 19, "Coma diamete: ..... "},
    {1, 20, "DC          : .. "},
    {1, 23, "Length      : ..... "},
    {1, 24, "Pos. Angle  : ... "},
    {1, 25, "FST         : ... "},
};

void DrawForm() {
  WriteObservationFrame(Colours.LabelText, 35);
  for (const Placed& field : kFields) WriteAt(field.x, field.y, field.text);
  GotoXY(kValueColumn, 7);
  WriteGlyphs(ObserverCode);
  TextColor(Colours.ValueText);
  WriteAt(33, 7, "Time correction with :  " + FormatReal(UtCorrection, 2, 2));
  WriteAt(33, 9, "Time correction for  Summer-  or Winter Time ?");
  TextColor(Colours.ValueText + 128);
  WriteAt(30, 20, "Exit through  RETURN ");
  TextColor(Colours.LabelText);
}

NumberCheck Hours(std::string_view text) { return FromBelow(text, 0, 24); }
NumberCheck Minutes(std::string_view text) { return FromBelow(text, 0, 60); }

// Every entry after the comet's name stores what it took and shows it in
// its place, blanks where the dots were; each is false when the user left
// the form with ESC, and the field then stays empty.

// A field stored padded, without a test.
template <std::size_t N>
bool AskPadded(CountedString<N>& field, int col, int row, int width) {
  const std::optional<std::string> typed = EditFieldOrEscape(col, row, width);
  if (!typed) return false;
  const std::string text = PadRight(*typed, static_cast<std::size_t>(width));
  WriteAt(col, row, text);
  field = text;
  return true;
}

template <std::size_t N>
bool AskChecked(CountedString<N>& field, int row, int width, EntryRule rule) {
  const std::optional<std::string> text = AskEntryOrEscape(kValueColumn, row, width, rule);
  if (!text) return false;
  WriteAt(kValueColumn, row, *text);
  field = *text;
  return true;
}

// The observer's own code when none is typed.
bool AskObserverCode(ObservationRecord& observation) {
  std::optional<std::string> code = EditFieldOrEscape(kValueColumn, 7, 5);
  if (!code) return false;
  if (code->empty()) code = ObserverCode.str();
  observation.observer_code = PadRight(*code, 5);
  GotoXY(kValueColumn, 7);
  WriteGlyphs(observation.observer_code);
  return true;
}

// One letter at (15,row); RETURN leaves a blank.
bool AskLetter(CountedString<1>& field, int row) {
  GotoXY(kValueColumn, row);
  const std::uint8_t key = ReadLetterKey(true);
  if (key == kKeyEscape) return false;
  field = std::string(1, key == kKeyReturn ? ' ' : static_cast<char>(key));
  WriteAt(kValueColumn, row, field.str());
  return true;
}

// Two letters; RETURN as the first leaves two blanks, as the second it is
// kept as the end of a one-letter code.
bool AskReference(ObservationRecord& observation, int row) {
  GotoXY(kValueColumn, row);
  const std::uint8_t first = ReadLetterKey(true);
  if (first == kKeyEscape) return false;
  if (first == kKeyReturn) {
    WriteAt(kValueColumn, row, "  ");
    observation.magnitude_reference = "  ";
    return true;
  }
  WriteAt(kValueColumn, row, std::string(1, static_cast<char>(first)));
  const std::uint8_t second = ReadLetterKey(true);
  if (second == kKeyEscape) return false;
  WriteAt(kValueColumn + 1, row, std::string(1, second == kKeyReturn ? ' ' : static_cast<char>(second)));
  observation.magnitude_reference = std::string{static_cast<char>(first), static_cast<char>(second)};
  return true;
}

bool AskDatePart(double& part, int col, int width, NumberRule rule) {
  const std::optional<AcceptedNumber> taken = AskNumberOrEscape(col, kDateRow, width, rule);
  if (taken) part = taken->value;
  return taken.has_value();
}

// The date and time on the observer's clock, until they are confirmed, then
// stored as UT.
bool AskDateAndTime(ObservationRecord& observation) {
  double day = 0, month = 0, year = 0;
  if (!AskDatePart(day, 15, 2, ObservationDay)) return false;
  WriteAt(15, kDateRow, FormatInt(static_cast<std::int16_t>(day), 2) + ".");
  if (!AskDatePart(month, 18, 2, CheckMonth)) return false;
  WriteAt(18, kDateRow, FormatInt(static_cast<std::int16_t>(month), 2) + ".");
  if (!AskDatePart(year, 21, 4, FourCharacterYear)) return false;
  WriteAt(21, kDateRow, FormatInt(static_cast<std::int16_t>(year), 4) + "     ");
  double hours = 0, minutes = 0;
  for (;;) {
    WriteAt(30, kDateRow, "     ");
    WriteAt(33, kDateRow, "Hours: ..        Minutes: .. ");
    if (!AskDatePart(hours, 40, 2, Hours)) return false;
    WriteAt(40, kDateRow, FormatReal(hours, 3, 0));
    WriteAt(50, kDateRow, "Minutes: ");
    if (!AskDatePart(minutes, 59, 2, Minutes)) return false;
    WriteAt(59, kDateRow, FormatReal(minutes, 3, 0));
    WriteAt(33, kDateRow, std::string(34, ' '));
    TextColor(Colours.ValueText);
    WriteAt(30, kDateRow, "Input correct ? (y/n)    ");
    TextColor(Colours.LabelText);
    const std::uint8_t answer = ReadAnswer("YN\x1B");
    if (answer == kKeyEscape) return false;
    if (answer == 'Y') break;
  }

  const UtDate ut = UtFromClock(static_cast<std::int16_t>(day), static_cast<std::int16_t>(month),
                                static_cast<std::int16_t>(year), hours, minutes, UtCorrection);
  observation.obs_day = ut.day;
  observation.obs_month = ut.month;
  observation.obs_year = ut.year;
  observation.day_thousandths = ut.day_thousandths;
  WriteAt(15, kDateRow, std::string(56, ' '));
  WriteAt(15, kDateRow,
          FormatInt(ut.year, 2) + "." + FormatInt(ut.month, 2) + "." + FormatInt(ut.day, 2) + ". " +
              FormatReal(ut.day_thousandths, 2, 0));
  return true;
}

// The remarks on a screen of their own, stored as typed.
bool AskRemarks(ObservationRecord& observation) {
  ClrScr();
  const std::string dots(50, '.');
  for (int row = 1; row <= 4; ++row) WriteAt(1, row, (row == 1 ? "Remarks     :" : "            :") + dots + " ");
  for (std::size_t line = 0; line < observation.remarks.size(); ++line) {
    const int row = static_cast<int>(line) + 1;
    const std::optional<std::string> remark = EditFieldOrEscape(14, row, 50);
    if (!remark) return false;
    WriteAt(14, row, PadRight(*remark, 50));
    observation.remarks[line] = *remark;
  }
  return true;
}

// The fields after the name, in the order of the form, into
// CurrentObservation; false when the user left with ESC. `dated` tells
// whether the date and time were given by then.
bool AskFieldsAfterName(bool& dated) {
  ObservationRecord& o = CurrentObservation;
  if (!AskPadded(o.provisional_designation, 64, 3, 12) || !AskObserverCode(o)) return false;
  dated = AskDateAndTime(o);
  return dated && AskLetter(o.magnitude_method, 9) && AskChecked(o.brightness, 10, 6, BrightnessEntry) &&
         AskReference(o, 11) && AskChecked(o.aperture, 14, 4, ApertureEntry) && AskLetter(o.instrument_type, 15) &&
         AskPadded(o.focal_ratio, kValueColumn, 16, 2) && AskPadded(o.magnification, kValueColumn, 17, 4) &&
         AskChecked(o.coma_diameter, 19, 5, ComaEntry) && AskPadded(o.degree_of_condensation, kValueColumn, 20, 2) &&
         AskChecked(o.tail_length, 23, 5, TailEntry) && AskPadded(o.tail_position_angle, kValueColumn, 24, 3) &&
         AskChecked(o.fst, 25, 3, NumberEntry) && AskRemarks(o);
}

// "Take over data ?" for what was typed, however the form ended. An
// observation is kept only with its date: Yes before the date was given
// asks for it, its confirmation keeps the observation, and ESC there comes
// back to the question. False when the user dropped the observation.
bool KeepObservation(bool dated) {
  for (;;) {
    if (!AskTakeOver(1, 22)) return false;
    if (dated) return true;
    SetColours(Colours.LabelText, Colours.ScreenBackground);
    GotoXY(1, 22);
    ClrEol();
    WriteAt(1, 22, "Tail          ");
    ShowCursor();
    if (AskDateAndTime(CurrentObservation)) return true;
  }
}

// The newest observation is record 0, and the file runs back in time; a
// missing file is begun with it.
void StoreObservation(const std::string& path) {
  InsertRecord(path, 0, EncodeObservationRecord(CurrentObservation));
  OpenPanel(1, 1, 80, 25, Colours.ScreenBackground);
}

}  // namespace

void InputObservation() {
  ScreenDirty = true;
  if (!ReserveDiskSpace(kObservationInputEstimate)) return;
  // Nothing typed would be kept in a file that cannot be written.
  const std::string path = ObservationsFilePath(DataDirectory, ActiveFileName);
  if (!RequireWritable(path)) return;
  OpenPanel(1, 1, 80, 25, Colours.ScreenBackground);
  ShowCursor();
  DrawForm();
  CurrentObservation = ObservationRecord{};
  // An empty name, or ESC before one was typed, leaves at once.
  const std::optional<std::string> name = EditFieldOrEscape(kValueColumn, 3, 32);
  if (!name || name->empty()) return;
  WriteAt(30, 20, std::string(21, ' '));
  CurrentObservation.comet_name = PadRight(*name, 32);
  WriteAt(kValueColumn, 3, CurrentObservation.comet_name.str());
  bool dated = false;
  AskFieldsAfterName(dated);
  if (KeepObservation(dated)) StoreObservation(path);
}
