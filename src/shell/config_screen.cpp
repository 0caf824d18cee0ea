// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/config_screen.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/configuration.h"
#include "screen/disk_space.h"
#include "screen/field_form.h"
#include "screen/file_notices.h"
#include "screen/input.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"
#include "shell/config.h"

namespace {

constexpr int kValueColumn = 38;
constexpr int kFieldCount = 8;
enum Field {
  kDisplayMode = 1,
  kUtCorrection,
  kElementsFile,
  kObservationsFile,
  kLatitude,
  kLongitude,
  kDeepSkyFile,
  kAppulseDistance
};

constexpr const char* kLabels[kFieldCount + 1] = {
    "",
    "Display mode (C=Colored/M=Mono): ",
    "UT-correction             +/-  : ",
    "File of orbital elements       : ",
    "File of comet observations     : ",
    "Observatories Latitude         : ",
    "Observatories Longitude        : ",
    "File of Deep-Sky objects       : ",
    "Distance of Appulses           : ",
};

int RowOf(int field) { return field + 4; }

struct NumberField {
  double* live;
  const double* saved;
  ClosedRange range;
};

NumberField NumberFieldOf(int field) {
  switch (field) {
    case kUtCorrection:
      return {&UtCorrection, &SavedUtCorrection, kUtCorrectionRange};
    case kLatitude:
      return {&Latitude, &SavedLatitude, kLatitudeRange};
    case kLongitude:
      return {&Longitude, &SavedLongitude, kLongitudeRange};
    default:
      return {&AppulseDistance, &SavedAppulseDistance, kAppulseDistanceRange};
  }
}

struct NameField {
  CountedString<8>* live;
  const char* extension;
};

NameField NameFieldOf(int field) {
  switch (field) {
    case kElementsFile:
      return {&ElementsFileName, ".Dat"};
    case kObservationsFile:
      return {&ObservationsFileName, ".Dat"};
    default:
      return {&DeepSkyFileName, ".txt"};
  }
}

class ConfigurationScreen {
 public:
  void Run();

 private:
  void WriteLayout();
  void Edit(int field);
  void EditDisplayMode();
  void EditNumber(int field);
  void EditName(int field);
  void TakeOver();
  void Restore();

  std::array<CountedString<8>, kFieldCount + 1> name_copies_;
  std::array<std::string, kFieldCount + 1> value_;
};

void ConfigurationScreen::Run() {
  name_copies_[kElementsFile] = ElementsFileName;
  name_copies_[kObservationsFile] = ObservationsFileName;
  name_copies_[kDeepSkyFile] = DeepSkyFileName;
  OpenPanel(1, 7, 80, 24, Colours.WorkAreaBackground);
  OpenPanel(10, 8, 70, 24, Colours.ScreenBackground);
  ShowCursor();
  value_[kDisplayMode] = SavedDisplayMode.str();
  value_[kUtCorrection] = FormatReal(UtCorrection, 6, 2);
  value_[kElementsFile] = ElementsFileName.str();
  value_[kObservationsFile] = ObservationsFileName.str();
  value_[kLatitude] = FormatReal(Latitude, 6, 2);
  value_[kLongitude] = FormatReal(Longitude, 6, 2);
  value_[kDeepSkyFile] = DeepSkyFileName.str();
  value_[kAppulseDistance] = FormatReal(AppulseDistance, 6, 2);
  WriteLayout();

  RunFieldForm(kValueColumn, RowOf(1), std::span(value_).subspan(1),
               {Colours.FieldSelectedText, Colours.SelectedBackground}, {Colours.ValueText, Colours.FieldBackground},
               [this](int index) { Edit(index + 1); });

  if (AskTakeOver(2, 15)) {
    TakeOver();
  } else {
    Restore();
  }
}

void ConfigurationScreen::WriteLayout() {
  SetColours(Colours.ValueText, Colours.BoxBackground);
  WriteAt(17, 2, " C O N F I G U R A T I O N ");
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  for (int field = 1; field <= kFieldCount; ++field) WriteAt(5, RowOf(field), kLabels[field]);
  for (int field = 1; field <= kFieldCount; ++field) WriteAt(kValueColumn, RowOf(field), value_[field]);
  TextColor(Colours.LabelText);
  WriteAt(1, 17, std::string(" Select ") + " =  " + kArrowUp + ' ' + kArrowDown);
  WriteAt(17, 17, " [ESC] =  Save / Exit      k = correction ");
}

void ConfigurationScreen::Edit(int field) {
  switch (field) {
    case kDisplayMode:
      EditDisplayMode();
      break;
    case kElementsFile:
    case kObservationsFile:
    case kDeepSkyFile:
      EditName(field);
      break;
    default:
      EditNumber(field);
      break;
  }
}

void ConfigurationScreen::EditDisplayMode() {
  const char saved = SavedDisplayMode.empty() ? ' ' : SavedDisplayMode.view()[0];
  for (;;) {
    const std::uint8_t key = UpCase(ReadKey());
    const char mode = key == kKeyReturn ? saved : static_cast<char>(key);
    WriteAt(kValueColumn, RowOf(kDisplayMode), std::string(1, mode));
    DisplayMode = std::string(1, mode);
    if (mode == 'C' || mode == 'M') break;
    Beep();
  }
  value_[kDisplayMode] = DisplayMode.str();
}

void ConfigurationScreen::EditNumber(int field) {
  const NumberField number = NumberFieldOf(field);
  const int row = RowOf(field);
  for (;;) {
    const std::string text = EditField(kValueColumn, row, 6);
    if (text.empty()) {
      *number.live = *number.saved;
      WriteAt(kValueColumn, row, PadLeft(FormatReal(*number.saved, field == kLongitude ? 4 : 3, 2), 6));
      break;
    }
    const auto parsed = ParseReal(text);
    if (parsed && *parsed >= number.range.low && *parsed <= number.range.high) {
      *number.live = *parsed;
      break;
    }
    Beep();
  }
  value_[field] = FormatReal(*number.live, 6, 2);
}

void ConfigurationScreen::EditName(int field) {
  const NameField name = NameFieldOf(field);
  const int row = RowOf(field);
  for (;;) {
    *name.live = EditField(kValueColumn, row, 8);
    if (name.live->empty()) {
      *name.live = name_copies_[field];
      WriteAt(kValueColumn, row, name.live->view());
    }
    RecordFile probe(128);
    if (probe.Open(DataDirectory + name.live->str() + name.extension)) break;
    Beep();
  }
  TextBackground(Colours.ChoiceBackground);
  WriteAt(kValueColumn, row, "        ");
  TextColor(Colours.ValueText);
  value_[field] = name.live->str();
}

void ConfigurationScreen::TakeOver() {
  if (!ReserveDiskSpace(kConfigurationEstimate)) return;
  const auto number = [&](int field) { return ParseReal(value_[field]).value_or(*NumberFieldOf(field).live); };
  const ConfigRecord record{
      .elements_file_name = value_[kElementsFile],
      .observations_file_name = value_[kObservationsFile],
      .deepsky_file_name = value_[kDeepSkyFile],
      .ut_correction = number(kUtCorrection),
      .display_mode = value_[kDisplayMode],
      .latitude = number(kLatitude),
      .longitude = number(kLongitude),
      .appulse_distance = number(kAppulseDistance),
  };
  // A file that cannot be written keeps the edited values in force for this
  // run, as a full disk does.
  if (!SaveConfiguration(record)) return;
  // What is written is what the screen shows; the values in force keep every
  // digit typed until the next start.
  SavedUtCorrection = record.ut_correction;
  SavedLatitude = record.latitude;
  SavedLongitude = record.longitude;
  SavedAppulseDistance = record.appulse_distance;
  SavedDisplayMode = DisplayMode = record.display_mode;
  ApplyScheme(DisplayMode);
  TextBackground(0);
  ClrScr();
  // The pull-down redraws the title frame in the new colours.
  ScreenDirty = true;
}

void ConfigurationScreen::Restore() {
  ElementsFileName = name_copies_[kElementsFile];
  ObservationsFileName = name_copies_[kObservationsFile];
  DeepSkyFileName = name_copies_[kDeepSkyFile];
  UtCorrection = SavedUtCorrection;
  Latitude = SavedLatitude;
  Longitude = SavedLongitude;
  AppulseDistance = SavedAppulseDistance;
  DisplayMode = SavedDisplayMode;
}

}  // namespace

void ConfigureScreen() {
  // Nothing typed on the screen could be kept in a file that cannot be written.
  if (!RequireWritable(ConfigurationPath())) return;
  ConfigurationScreen().Run();
}
