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

// A field whose text is stored padded, without a test.
std::string AskPadded(int row, int width) {
  std::string text = PadRight(EditField(kValueColumn, row, width), static_cast<std::size_t>(width));
  WriteAt(kValueColumn, row, text);
  return text;
}

std::string AskChecked(int row, int width, EntryRule rule) {
  std::string text = AskEntry(kValueColumn, row, width, rule);
  WriteAt(kValueColumn, row, text);
  return text;
}

// One letter at (15,row); RETURN leaves a blank.
std::string AskLetter(int row) {
  GotoXY(kValueColumn, row);
  const std::uint8_t key = ReadLetterKey(false);
  const std::string letter(1, key == kKeyReturn ? ' ' : static_cast<char>(key));
  WriteAt(kValueColumn, row, letter);
  return letter;
}

// Two letters; RETURN as the first leaves two blanks, as the second it is
// kept as the end of a one-letter code.
std::string AskReference(int row) {
  GotoXY(kValueColumn, row);
  const std::uint8_t first = ReadLetterKey(false);
  if (first == kKeyReturn) {
    WriteAt(kValueColumn, row, "  ");
    return "  ";
  }
  WriteAt(kValueColumn, row, std::string(1, static_cast<char>(first)));
  const std::uint8_t second = ReadLetterKey(false);
  WriteAt(kValueColumn + 1, row, std::string(1, second == kKeyReturn ? ' ' : static_cast<char>(second)));
  return {static_cast<char>(first), static_cast<char>(second)};
}

double AskDatePart(int col, int width, NumberRule rule) { return AskNumber(col, kDateRow, width, rule).value; }

// The date and time on the observer's clock, until they are confirmed, then
// stored as UT.
void AskDateAndTime(ObservationRecord& observation) {
  const auto day = static_cast<std::int16_t>(AskDatePart(15, 2, ObservationDay));
  WriteAt(15, kDateRow, FormatInt(day, 2) + ".");
  const auto month = static_cast<std::int16_t>(AskDatePart(18, 2, CheckMonth));
  WriteAt(18, kDateRow, FormatInt(month, 2) + ".");
  const auto year = static_cast<std::int16_t>(AskDatePart(21, 4, FourCharacterYear));
  WriteAt(21, kDateRow, FormatInt(year, 4) + "     ");
  double hours = 0, minutes = 0;
  do {
    WriteAt(30, kDateRow, "     ");
    WriteAt(33, kDateRow, "Hours: ..        Minutes: .. ");
    hours = AskDatePart(40, 2, Hours);
    WriteAt(40, kDateRow, FormatReal(hours, 3, 0));
    WriteAt(50, kDateRow, "Minutes: ");
    minutes = AskDatePart(59, 2, Minutes);
    WriteAt(59, kDateRow, FormatReal(minutes, 3, 0));
    WriteAt(33, kDateRow, std::string(34, ' '));
    TextColor(Colours.ValueText);
    WriteAt(30, kDateRow, "Input correct ? (y/n)    ");
    TextColor(Colours.LabelText);
  } while (ReadAnswer("YN") == 'N');

  const UtDate ut = UtFromClock(day, month, year, hours, minutes, UtCorrection);
  observation.obs_day = ut.day;
  observation.obs_month = ut.month;
  observation.obs_year = ut.year;
  observation.day_thousandths = ut.day_thousandths;
  WriteAt(15, kDateRow, std::string(56, ' '));
  WriteAt(15, kDateRow,
          FormatInt(ut.year, 2) + "." + FormatInt(ut.month, 2) + "." + FormatInt(ut.day, 2) + ". " +
              FormatReal(ut.day_thousandths, 2, 0));
}

void AskRemarks(ObservationRecord& observation) {
  ClrScr();
  const std::string dots(50, '.');
  for (int row = 1; row <= 4; ++row) WriteAt(1, row, (row == 1 ? "Remarks     :" : "            :") + dots + " ");
  for (std::size_t line = 0; line < observation.remarks.size(); ++line)
    observation.remarks[line] = EditField(14, static_cast<int>(line) + 1, 50);
}

// Fills CurrentObservation; false when the user left through an empty name.
bool AskObservation() {
  ObservationRecord& observation = CurrentObservation;
  observation = ObservationRecord{};
  const std::string name = EditField(kValueColumn, 3, 32);
  if (name.empty()) return false;
  WriteAt(30, 20, std::string(21, ' '));
  observation.comet_name = PadRight(name, 32);
  observation.provisional_designation = PadRight(EditField(64, 3, 12), 12);
  std::string code = EditField(kValueColumn, 7, 5);
  if (code.empty()) code = ObserverCode;
  observation.observer_code = PadRight(code, 5);
  GotoXY(kValueColumn, 7);
  WriteGlyphs(observation.observer_code);
  AskDateAndTime(observation);
  observation.magnitude_method = AskLetter(9);
  observation.brightness = AskChecked(10, 6, BrightnessEntry);
  observation.magnitude_reference = AskReference(11);
  observation.aperture = AskChecked(14, 4, ApertureEntry);
  observation.instrument_type = AskLetter(15);
  observation.focal_ratio = AskPadded(16, 2);
  observation.magnification = AskPadded(17, 4);
  observation.coma_diameter = AskChecked(19, 5, ComaEntry);
  observation.degree_of_condensation = AskPadded(20, 2);
  observation.tail_length = AskChecked(23, 5, TailEntry);
  observation.tail_position_angle = AskPadded(24, 3);
  observation.fst = AskChecked(25, 3, NumberEntry);
  AskRemarks(observation);
  return true;
}

// The newest observation is record 0, and the file runs back in time.
void StoreObservation(const std::string& path) {
  const ObservationRecordBytes bytes = EncodeObservationRecord(CurrentObservation);
  RecordFile file(kObservationRecordSize);
  if (!file.Open(path)) {
    CreateRecordFile(path, bytes);
    return;
  }
  InsertRecord(file, 0, bytes);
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
  if (!AskObservation()) return;
  if (AskTakeOver(1, 22)) StoreObservation(path);
}
