// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cmath>
#include <string>

#include "astro/calendar.h"
#include "observations/observation_form.h"
#include "observations/observation_picker.h"
#include "observations/observation_record.h"
#include "observations/observations.h"
#include "observations/state.h"
#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/field_form.h"
#include "screen/file_notices.h"
#include "screen/input.h"
#include "screen/number_input.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/record_rewrite.h"
#include "screen/state.h"

namespace {

// The picked observation read into CurrentObservation from the file left
// open, on a clear screen. The picker leaves its own colours in force; these
// screens are forms.
bool ReadPickedObservation(RecordFile& file) {
  ScreenDirty = true;
  if (!PickAndOpenObservations(file)) return false;
  CurrentObservation = ReadObservationRecord(file, SelectedObservation);
  SetColours(Colours.LabelText, Colours.ScreenBackground);
  ClrScr();
  return true;
}

// --- Verify -------------------------------------------------------------

void WriteField(int x, int y, std::string_view label, std::string_view value) {
  TextColor(Colours.LabelText);
  WriteAt(x, y, label);
  TextColor(Colours.ValueText);
  WriteGlyphs(value);
}

// Year, month, day and the thousandths of the day, without leading zeros.
std::string DateText(const ObservationRecord& o, int thousandths_width) {
  return FormatInt(o.obs_year, 0) + "." + FormatInt(o.obs_month, 0) + "." + FormatInt(o.obs_day, 0) + "." +
         FormatReal(o.day_thousandths, thousandths_width, 0);
}

void WriteObservation(const ObservationRecord& o) {
  struct Shown {
    int x, y;
    const char* label;
    std::string value;
  };
  const Shown fields[] = {
      {1, 3, "Comet       : ", o.comet_name.str()},
      {50, 3, "Prov. Name  : ", o.provisional_designation.str()},
      {1, 7, "ICQ-Code    : ", o.observer_code.str()},
      {1, 8, "Date  (UT)  : ", DateText(o, 2)},
      {1, 9, "M M         : ", o.magnitude_method.str()},
      {1, 10, "Brightness  : ", o.brightness.str()},
      {1, 11, "Reference   : ", o.magnitude_reference.str()},
      {1, 14, "Aperture    : ", o.aperture.str()},
      {1, 15, "Type        : ", o.instrument_type.str()},
      {1, 16, "f/          : ", o.focal_ratio.str()},
      {1, 17, "Magnificatio: ", o.magnification.str()},
      {1, 19, "Coma diamete: ", o.coma_diameter.str()},
      {1, 20, "DC          : ", o.degree_of_condensation.str()},
      {1, 23, "Length      : ", o.tail_length.str()},
      {1, 24, "Pos. Angle  : ", o.tail_position_angle.str()},
      {1, 25, "FST         : ", o.fst.str()},
  };
  WriteObservationFrame(Colours.ValueText, 30);
  for (const Shown& field : fields) WriteField(field.x, field.y, field.label, field.value);
}

void WriteRemarks(const ObservationRecord& o) {
  WriteField(1, 1, "Remarks     : ", o.remarks[0]);
  for (std::size_t line = 1; line < o.remarks.size(); ++line) {
    GotoXY(15, static_cast<int>(line) + 1);
    WriteGlyphs(o.remarks[line]);
  }
}

// --- Correction ---------------------------------------------------------

constexpr int kItemCount = 20;
constexpr int kFirstRow = 3;
constexpr int kTextColumn = 17;

enum Item {
  kName,
  kDesignation,
  kCode,
  kDate,
  kMethod,
  kBrightness,
  kReference,
  kAperture,
  kType,
  kFocalRatio,
  kMagnification,
  kComa,
  kCondensation,
  kTail,
  kPositionAngle,
  kFst,
  kFirstRemark,
};

constexpr std::array<const char*, kItemCount> kLabels = {
    "Comet       : ", "Prov. Name  : ", "ICQ-Code    : ", "Date (UT)  :  ", "M M         : ",
    "Brightness  : ", "Reference   : ", "Aperture    : ", "Type        : ", "f/          : ",
    "Magnificatio: ", "Coma diamete: ", "DC          : ", "Length      : ", "Pos. Angle  : ",
    "FST         : ", "Remarks     : ", "Remarks     : ", "Remarks     : ", "Remarks     : ",
};

int RowOf(int item) { return kFirstRow + item; }

// The text fields edited without a test, and the width each is padded to.
constexpr int PlainWidth(int item) {
  switch (item) {
    case kName:
      return 32;
    case kDesignation:
      return 12;
    case kCode:
      return 5;
    case kFocalRatio:
      return 2;
    case kMagnification:
      return 4;
    case kCondensation:
      return 2;
    case kPositionAngle:
      return 3;
    default:
      return item >= kFirstRemark ? 50 : 0;
  }
}

// A corrected year is given in four digits, or in two: 50 to 99 are the
// years 1950 to 1999 and 00 to 49 the years 2000 to 2049.
NumberCheck CorrectedYear(std::string_view text) {
  const std::optional<std::int32_t> year = ParseInt(text);
  if (year && text.size() == 2 && *year >= 0 && *year <= 99)
    return {static_cast<double>(*year < 50 ? 2000 + *year : 1900 + *year), true, false};
  return FourCharacterYear(text);
}
// The time of day stays a whole number of thousandths.
NumberCheck CorrectedThousandths(std::string_view text) {
  const NumberCheck thousandths = FromBelow(text, 0, 1000);
  return thousandths.value == std::trunc(thousandths.value) ? thousandths : NotANumber();
}

class CorrectionScreen {
 public:
  // False when the user left it during an edit.
  bool Run();
  void TakeOver() const;

 private:
  bool Edit(int item);
  void EditDate();
  // `count` letters at the item's place; false after ESC.
  bool EditLetters(int item, int count);

  std::array<std::string, kItemCount> texts_;
};

void CorrectionScreen::EditDate() {
  ObservationRecord& o = CurrentObservation;
  const int row = RowOf(kDate);
  WriteAt(kTextColumn, row, std::string(14, '.'));
  const auto ask_day = [&] {
    o.obs_day = static_cast<std::int16_t>(AskNumber(17, row, 2, ObservationDay).value);
    WriteAt(17, row, FormatInt(o.obs_day, 2));
  };
  ask_day();
  o.obs_month = static_cast<std::int16_t>(AskNumber(20, row, 2, CheckMonth).value);
  WriteAt(20, row, FormatInt(o.obs_month, 2));
  o.obs_year = static_cast<std::int16_t>(AskNumber(23, row, 4, CorrectedYear).value);
  WriteAt(23, row, FormatInt(o.obs_year, 4));
  // The day is typed before its month and year: one that they do not have
  // (31 February) is refused once they are known, and asked again.
  while (!IsCalendarDate(o.obs_day, o.obs_month, o.obs_year)) {
    Beep();
    ask_day();
  }
  o.day_thousandths = AskNumber(28, row, 3, CorrectedThousandths).value;
  WriteAt(kTextColumn, row, std::string(15, ' '));
  texts_[kDate] = DateText(o, 3);
}

bool CorrectionScreen::EditLetters(int item, int count) {
  const int row = RowOf(item);
  WriteAt(kTextColumn, row, std::string(static_cast<std::size_t>(count), '.'));
  std::string letters;
  for (int i = 0; i < count; ++i) {
    GotoXY(kTextColumn + i, row);
    const std::uint8_t key = ReadLetterKey(true);
    if (key == kKeyEscape) return false;
    letters += key == kKeyReturn ? ' ' : static_cast<char>(key);
    WriteAt(kTextColumn + i, row, letters.substr(letters.size() - 1));
  }
  texts_[static_cast<std::size_t>(item)] = letters;
  return true;
}

bool CorrectionScreen::Edit(int item) {
  const int row = RowOf(item);
  std::string& text = texts_[static_cast<std::size_t>(item)];
  if (const int width = PlainWidth(item); width > 0) {
    text = PadRight(EditField(kTextColumn, row, width), static_cast<std::size_t>(width));
    return true;
  }
  switch (item) {
    case kDate:
      EditDate();
      break;
    case kMethod:
    case kType:
      return EditLetters(item, 1);
    case kReference:
      return EditLetters(item, 2);
    case kBrightness:
      text = AskEntry(kTextColumn, row, 6, BrightnessEntry);
      break;
    case kAperture:
      text = PadRight(AskEntry(kTextColumn, row, 5, NumberEntry), 5);
      break;
    case kComa:
      text = AskEntry(kTextColumn, row, 5, ComaEntry);
      break;
    case kTail:
      text = AskEntry(kTextColumn, row, 5, CorrectedTailEntry);
      break;
    case kFst:
      text = AskEntry(kTextColumn, row, 3, NumberEntry);
      break;
    default:
      break;
  }
  return true;
}

bool CorrectionScreen::Run() {
  const ObservationRecord& o = CurrentObservation;
  texts_ = {o.comet_name.str(),
            o.provisional_designation.str(),
            o.observer_code.str(),
            DateText(o, 3),
            o.magnitude_method.str(),
            o.brightness.str(),
            o.magnitude_reference.str(),
            o.aperture.str(),
            o.instrument_type.str(),
            o.focal_ratio.str(),
            o.magnification.str(),
            o.coma_diameter.str(),
            o.degree_of_condensation.str(),
            o.tail_length.str(),
            o.tail_position_angle.str(),
            o.fst.str(),
            o.remarks[0].str(),
            o.remarks[1].str(),
            o.remarks[2].str(),
            o.remarks[3].str()};
  SetColours(Colours.ValueText, Colours.BoxBackground);
  WriteAt(10, 1, " C O R R E C T I O N  O F  E L E M E N T S ");
  SetColours(Colours.LabelText, Colours.ScreenBackground);
  WriteAt(10, 2, std::string(61, '\xCD'));
  for (int item = 0; item < kItemCount; ++item) WriteAt(1, RowOf(item), kLabels[item]);
  for (int item = 0; item < kItemCount; ++item) {
    GotoXY(kTextColumn, RowOf(item));
    WriteGlyphs(texts_[item]);
  }
  WriteAt(35, RowOf(kDate), "TT.MM.JJ.XXX");
  WriteObservationLegends(30);
  WriteAt(1, 25, std::string(" Select ") + " =  " + kArrowUp + "  " + kArrowDown);
  WriteAt(25, 25, " [ESC] =  Save / Exit      k = correction ");
  return RunLeavableFieldForm(kTextColumn, kFirstRow, texts_,
                              {Colours.ChoiceSelectedText, Colours.ChoiceSelectedBackground},
                              {Colours.ChoiceText, Colours.ChoiceBackground}, [this](int item) { return Edit(item); });
}

// The texts go back into the record, each cut to its field; the date is
// there already.
void CorrectionScreen::TakeOver() const {
  ObservationRecord& o = CurrentObservation;
  o.comet_name = texts_[kName];
  o.provisional_designation = texts_[kDesignation];
  o.observer_code = texts_[kCode];
  o.magnitude_method = texts_[kMethod];
  o.brightness = texts_[kBrightness];
  o.magnitude_reference = texts_[kReference];
  o.aperture = texts_[kAperture];
  o.instrument_type = texts_[kType];
  o.focal_ratio = texts_[kFocalRatio];
  o.magnification = texts_[kMagnification];
  o.coma_diameter = texts_[kComa];
  o.degree_of_condensation = texts_[kCondensation];
  o.tail_length = texts_[kTail];
  o.tail_position_angle = texts_[kPositionAngle];
  o.fst = texts_[kFst];
  for (std::size_t line = 0; line < o.remarks.size(); ++line) o.remarks[line] = texts_[kFirstRemark + line];
}

}  // namespace

void VerifyObservation() {
  RecordFile file(kObservationRecordSize);
  if (!ReadPickedObservation(file)) return;
  WriteObservation(CurrentObservation);
  WaitForReturn(50, 25);
  ClrScr();
  WriteRemarks(CurrentObservation);
  WaitForReturn(1, 23);
}

void CorrectObservation() {
  RecordFile file(kObservationRecordSize);
  if (!ReadPickedObservation(file) || !RequireWritable(file.path())) return;
  ShowCursor();
  CorrectionScreen screen;
  if (!screen.Run()) return;
  if (AskTakeOver(1, 23)) {
    screen.TakeOver();
    // Written beside the file, which takes its place in one step.
    if (!ReplaceRecord(file, SelectedObservation, EncodeObservationRecord(CurrentObservation))) return;
  }
  file.Close();
  OpenPanel(1, 1, 80, 25, Colours.ScreenBackground);
}
