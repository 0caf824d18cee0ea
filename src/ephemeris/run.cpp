// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/run.h"

#include <algorithm>

#include "elements/state.h"
#include "ephemeris/position.h"
#include "ephemeris/request.h"
#include "ephemeris/state.h"
#include "ephemeris/stepper.h"
#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"

namespace {

constexpr int kRunWindowLines = 20;
// Rows that an abandoned run clears behind its last position.
constexpr int kClearedRows = 365;

// The line of the run window that the next text goes to, 0 to 19.
int screen_line = 0;

// The window never scrolls: after its 20th line it is emptied, so the next
// line starts at its top.
void EndRunLine() {
  WriteLn();
  if (screen_line == kRunWindowLines - 1) {
    ClrScr();
    screen_line = -1;
  }
  ++screen_line;
}

// The solvers' and the Moon's warnings take a line of the run window of
// their own, so that the position line after them does not cover them.
void WriteRunMessage(std::string_view text) {
  GotoXY(1, screen_line + 1);
  Write(text);
  EndRunLine();
}

void DrawRunScreen() {
  OpenPanel(1, 1, 80, 25, Colours.BlackBackground);
  OpenPanel(1, 1, 80, 4, Colours.BoxBackground);
  TextColor(Colours.ValueText);
  WriteAt(1, 1, "Comet : " + std::string(5, ' '));
  WriteGlyphs(ephemeris_comet_title.view());
  WriteAt(70, 1, "2000.0");
  WriteAt(1, 3, "Date            R.A. (2000.0) Decli.       Earth            Sun          Mag");
  OpenPanel(1, 25, 80, 25, Colours.BoxBackground);
  WriteAt(1, 1, "[ESC] =  stop calculations         [Break] = stop calculations temporarily ");
  OpenPanel(1, 5, 80, 24, Colours.BlackBackground);
  TextColor(Colours.ValueText);
}

void WritePositionLine(const CalendarDate& date, const CometPosition& position) {
  const int y = screen_line + 1;
  WriteAt(1, y, ScreenDate(date));
  GotoXY(12, y);
  WriteDms(position.ra, Write);
  GotoXY(25, y);
  WriteDms(position.dec, Write);
  WriteAt(45, y, FormatReal(position.geometric_distance, 4, 2));
  WriteAt(60, y, FormatReal(position.sun_distance, 4, 2));
  WriteAt(73, y, FormatReal(position.magnitude, 3, 1));
  EndRunLine();
}

void ShowMemoryFull() {
  OpenPanel(20, 10, 45, 14, Colours.AlarmBackground);
  TextColor(Colours.AlarmText);
  WriteAt(1, 2, "    Memory full     ");
  WaitForReturn(1, 4);
}

// What an abandoned run leaves in the rows behind its last position: the
// last Moon and altitude, everything else 0.
EphemerisRow ClearedRow(const EphemerisRow& last) {
  EphemerisRow cleared;
  cleared.moon_percent = last.moon_percent;
  cleared.altitude = last.altitude;
  cleared.moon_up = last.moon_up;
  return cleared;
}

}  // namespace

std::string EphemerisCometTitle(std::string_view name, std::string_view designation) {
  std::string title(name);
  const std::size_t blank = title.find(' ');
  if (blank != std::string::npos) {
    const std::size_t keep = blank + 1;  // the first word and its blank
    if (keep < 29 && keep < title.size()) title.erase(keep, std::min(29 - keep, title.size() - keep));
  }
  title += std::string(6, ' ');
  title += designation;
  return CountedString<32>(title).str();
}

void RunEphemeris() {
  EphemerisStepper stepper = StartEphemeris(CurrentOrbit, CurrentRequest, ConfiguredSite(), Twilight);
  int row_index = 1;
  PositionCount = 0;
  screen_line = 0;
  ephemeris_comet_title = EphemerisCometTitle(CurrentComet.comet_name, CurrentComet.provisional_designation);
  ephemeris_age_note.clear();

  EphemerisReady = true;
  DrawRunScreen();
  while (LastKey != kKeyEscape && stepper.k <= CurrentRequest.iterations) {
    const EphemerisPoint point = ComputePoint(stepper, WriteRunMessage);
    WritePositionLine(point.date, point.position);
    TableRow(row_index) = CompleteRow(stepper, point, WriteRunMessage);
    Twilight = stepper.twilight;
    ephemeris_age_note = stepper.age.said;
    ++row_index;
    ++PositionCount;
    if (row_index > kEphemerisTableRows) {
      ShowMemoryFull();
      return;
    }
    ReadWaitingKey();
  }

  if (LastKey == kKeyEscape && row_index < kClearedRows) {
    const EphemerisRow cleared = ClearedRow(stepper.row);
    for (int index = row_index; index <= kClearedRows; ++index) TableRow(index) = cleared;
  }
}

void CalculateEphemeris() {
  ScreenDirty = true;
  if (!LoadCometForEphemeris()) return;
  if (!AskTakeOverElements()) return;
  EphemerisRequestDialog();
  RunEphemeris();
}
