// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/request.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "astro/calendar.h"
#include "astro/kepler.h"
#include "astro/numeric.h"
#include "elements/comet_picker.h"
#include "elements/report.h"
#include "elements/state.h"
#include "ephemeris/position.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/field_form.h"
#include "screen/number_input.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"

namespace {

// --- Request screen -----------------------------------------------------

constexpr int kFieldColumn = 38;
constexpr int kFirstFieldRow = 5;
constexpr int kTimeColumn = 53;
enum Field { kDay, kMonth, kYear, kStep, kTimeLetter, kIterations, kFieldCount };

int RowOf(int field) { return kFirstFieldRow + field; }

NumberCheck DayRule(std::string_view text) { return WholeFromTo(text, 1, 31); }
// Four characters that read as a whole number, whatever the number.
NumberCheck YearRule(std::string_view text) {
  const std::optional<std::int32_t> year = ParseInt(text);
  if (text.size() != 4 || !year) return NotANumber();
  return NumberCheck{static_cast<double>(*year), true, false};
}
NumberCheck StepRule(std::string_view text) { return FromTo(text, 1, std::numeric_limits<double>::max()); }
NumberCheck IterationsRule(std::string_view text) { return WholeFromTo(text, 1, 365); }

NumberCheck HoursRule(std::string_view text) { return FromBelow(text, 0, 24); }
NumberCheck MinutesRule(std::string_view text) { return FromBelow(text, 0, 60); }

struct EditRule {
  int width;
  NumberRule rule;
};
// The time letter is asked for by a key of its own.
constexpr std::array<EditRule, kFieldCount> kEditRules = {
    {{2, DayRule}, {2, CheckMonth}, {4, YearRule}, {3, StepRule}, {1, nullptr}, {3, IterationsRule}}};

class RequestScreen {
 public:
  RequestScreen();
  void Run();

 private:
  void Draw() const;
  void Edit(int field);
  void AskTimeLetter();
  void Confirm() const;

  std::array<std::string, kFieldCount> texts_;
  // The time of option T.
  double hours_ = 0;
  double minutes_ = 0;
};

RequestScreen::RequestScreen() {
  const DosDate today = SystemDate();
  texts_ = {std::to_string(today.day), std::to_string(today.month), std::to_string(today.year), "1", "U", "150"};
}

void RequestScreen::Draw() const {
  OpenPanel(1, 1, 80, 25, Colours.BoxBackground);
  TextColor(Colours.ValueText);
  ShowCursor();
  WriteAt(15, 2, "Date of 1. position    : ");
  constexpr std::array<const char*, kFieldCount> kLabels = {
      "Day   (DD)                 : ", "Month (MM)                 : ", "Year  (YYYY)               : ",
      "Steps of positions  (Days) : ", "Time of calculation        : ", "Iterations                 : ",
  };
  for (int field = 0; field < kFieldCount; ++field) {
    WriteAt(5, RowOf(field), kLabels[field]);
    WriteAt(kFieldColumn, RowOf(field), texts_[field]);
  }
  WriteAt(5, 14, "U = 0 UT                E = Evening Twilight ");
  WriteAt(5, 15, "M = Morning Twilight    T = Time ");
  WriteAt(1, 22, std::string(" Select ") + " =  " + kArrowUp + "  " + kArrowDown);
  WriteAt(18, 22, " [ESC] = Start      k = correction ");
}

void RequestScreen::Edit(int field) {
  if (field == kTimeLetter) {
    AskTimeLetter();
    return;
  }
  const EditRule& edit = kEditRules[field];
  std::string text = AskNumber(kFieldColumn, RowOf(field), edit.width, edit.rule).text;
  // The year is taken as four characters; the other fields are right-aligned.
  texts_[field] = field == kYear ? text : PadLeft(text, static_cast<std::size_t>(edit.width));
}

void RequestScreen::AskTimeLetter() {
  const int row = RowOf(kTimeLetter);
  WriteAt(kFieldColumn, row, " ");
  char letter = 0;
  for (;;) {
    GotoXY(kFieldColumn, row);
    const std::uint8_t key = ReadKey();
    if (key == 0) {
      // A cursor or function key is no letter; its scan code must not be read as one.
      if (KeyPressed()) ReadKey();
      Beep();
      continue;
    }
    // RETURN keeps the letter the field holds.
    letter = key == kKeyReturn ? texts_[kTimeLetter][0] : static_cast<char>(UpCase(key));
    if (static_cast<std::uint8_t>(letter) >= ' ') WriteAt(kFieldColumn, row, std::string(1, letter));
    if (letter == 'U' || letter == 'M' || letter == 'E' || letter == 'T') break;
    Beep();
  }
  texts_[kTimeLetter] = std::string(1, letter);

  SetColours(Colours.ValueText, Colours.BoxBackground);
  if (letter == 'T') {
    WriteAt(45, row, "Time: ");
    WriteAt(60, row, "Hours ");
    WriteAt(60, row + 1, "Minutes");
    hours_ = AskNumber(kTimeColumn, row, 2, HoursRule).value;
    WriteAt(kTimeColumn, row, FormatReal(hours_, 2, 0));
    minutes_ = AskNumber(kTimeColumn, row + 1, 2, MinutesRule).value;
    WriteAt(kTimeColumn, row + 1, FormatReal(minutes_, 2, 0));
  } else {
    const char* shown = letter == 'U' ? " 0" : "  ";
    WriteAt(kTimeColumn, row, shown);
    WriteAt(kTimeColumn, row + 1, shown);
  }
}

void RequestScreen::Confirm() const {
  const RequestedSeries series{
      .day = static_cast<std::int16_t>(ParseInt(texts_[kDay]).value_or(0)),
      .month = static_cast<std::int16_t>(ParseInt(texts_[kMonth]).value_or(0)),
      .year = static_cast<std::int16_t>(ParseInt(texts_[kYear]).value_or(0)),
      .step = ParseReal(texts_[kStep]).value_or(1),
      .iterations = static_cast<std::int16_t>(ParseInt(texts_[kIterations]).value_or(0)),
      .time_mode_letter = texts_[kTimeLetter][0],
      .hours = hours_,
      .minutes = minutes_,
  };
  CurrentRequest = MakeEphemerisRequest(series, ConfiguredSite(), Twilight);
}

void RequestScreen::Run() {
  CurrentRequest.mode_u = CurrentRequest.mode_m = CurrentRequest.mode_e = CurrentRequest.mode_t = 0;
  Draw();
  RunFieldForm(kFieldColumn, kFirstFieldRow, texts_, {Colours.FieldSelectedText, Colours.SelectedBackground},
               {Colours.ValueText, Colours.DialogBackground}, [this](int field) { Edit(field); });
  Confirm();
  LastKey = '0';
  OpenPanel(1, 1, 80, 25, 0);
}

}  // namespace

EphemerisRequest MakeEphemerisRequest(const RequestedSeries& series, const ObservingSite& site,
                                      TwilightLimits& twilight) {
  EphemerisRequest request;
  request.day = series.day;
  request.month = series.month;
  request.year = series.year;
  request.step = series.step;
  request.iterations = series.iterations;
  const char letter = series.time_mode_letter;
  request.time_mode_letter = std::string(1, letter);
  request.mode_u = letter == 'U';
  request.mode_m = letter == 'M';
  request.mode_e = letter == 'E';
  request.mode_t = letter == 'T';
  request.twilight_depth = series.twilight_depth;
  // Without a night as dark as the limit on the first date, the Sun's
  // lowest point of that night is the time of calculation.
  bool dark = true;
  double lowest_sun = 0;
  if (letter == 'M' || letter == 'E') {
    const DarkSkyNight night =
        NightOfDate(request.day, request.month, request.year, site, twilight, request.twilight_depth);
    twilight = night.limits;
    dark = night.dark;
    lowest_sun = night.lowest_sun.ut;
  }
  request.request_time = letter == 'T'   ? series.hours + series.minutes / 60
                         : !dark         ? lowest_sun
                         : letter == 'M' ? twilight.morning_limit_ut
                         : letter == 'E' ? twilight.evening_limit_ut
                                         : 0;
  const double mjd = MjdFromDate(request.day, request.month, request.year, request.request_time);
  request.t_first = CenturiesFromMjd(mjd);
  request.step_centuries = (request.request_time / 24 + request.step) / 36525;
  request.jd0 = mjd + 2400000.5;
  request.t_eqx_out = CenturiesFromEquinox(2000);
  return request;
}

OrbitSetup OrbitSetupFrom(const CometRecord& comet, Motion motion) {
  const double whole_day = std::trunc(comet.perihelion_day);
  const double hour = (comet.perihelion_day - whole_day) * 24;
  const double mjd = MjdFromDate(astro::TruncInteger(whole_day), comet.perihelion_month, comet.perihelion_year, hour);
  OrbitSetup orbit;
  orbit.t_peri = CenturiesFromMjd(mjd);
  orbit.q = comet.perihelion_distance;
  orbit.e = comet.eccentricity;
  orbit.t_eqx_elements = CenturiesFromEquinox(comet.equinox);
  orbit.orientation = GaussianVectors(comet.ascending_node, comet.inclination, comet.arg_perihelion);
  orbit.m0 = comet.magnitude_m0;
  orbit.n = comet.magnitude_n;
  orbit.epoch = ReadElementsEpoch(comet.epoch_text);
  if (motion == Motion::kIntegrated) orbit.motion = IntegratedMotion(orbit);
  return orbit;
}

bool LoadCometForEphemeris() {
  ScreenDirty = true;
  RecordFile file(kCometRecordSize);
  if (!PickAndOpen(file)) return false;
  OpenPanel(1, 1, 80, 25, Colours.ScreenBackground);
  CurrentComet = ReadCometRecord(file, SelectedComet);
  WriteElementsReport(CurrentComet, {8, false, Colours.LabelText});
  file.Close();
  CurrentOrbit = OrbitSetupFrom(CurrentComet);
  return true;
}

bool AskTakeOverElements() {
  WriteAt(1, 24, "Take over data ?");
  WriteAt(20, 24, "Yes        No ");
  return ChooseYesOrNo(20, 24, {Colours.PickerSelectedText, Colours.PickerSelectedBackground},
                       {Colours.PickerText, Colours.PickerBackground});
}

void EphemerisRequestDialog() { RequestScreen().Run(); }
