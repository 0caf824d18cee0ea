#include "ephemeris/run.h"

#include <algorithm>
#include <cmath>

#include "astro/calendar.h"
#include "astro/moon.h"
#include "astro/numeric.h"
#include "elements/state.h"
#include "ephemeris/position.h"
#include "ephemeris/request.h"
#include "ephemeris/state.h"
#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/kit.h"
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
  WriteAt(1, 1, "Comet : " + std::string(5, ' ') + ephemeris_comet_title.str());
  WriteAt(70, 1, "2000.0");
  WriteAt(1, 3, "Date            R.A. (2000.0) Decli.       Earth            Sun          Mag");
  OpenPanel(1, 25, 80, 25, Colours.BoxBackground);
  WriteAt(1, 1, "[ESC] =  stop calculations         [Break] = stop calculations temporarily ");
  OpenPanel(1, 5, 80, 24, Colours.BlackBackground);
  TextColor(Colours.ValueText);
}

void WritePositionLine(const CalendarDate& date, const CometPosition& position) {
  const int y = screen_line + 1;
  WriteAt(1, y, FormatInt(date.year, 4) + "." + FormatInt(date.month, 2) + "." + FormatInt(date.day, 2));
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
  const EphemerisRequest& request = CurrentRequest;
  const ObservingSite site = ConfiguredSite();
  EphemerisRow row;  // fields a mode does not set keep the previous row's value
  int k = 1;
  int row_index = 1;
  PositionCount = 0;
  screen_line = 0;
  double ra = 0;
  double dec = 0;
  ephemeris_comet_title = EphemerisCometTitle(CurrentComet.comet_name, CurrentComet.provisional_designation);

  EphemerisReady = true;
  DrawRunScreen();
  double t = request.t_first;
  while (LastKey != kKeyEscape && k <= request.iterations) {
    const CalendarDate date = DateFromMjd(MjdFromCenturies(t));
    const CometPosition position = CometPositionAt(CurrentOrbit, t, request.t_eqx_out, WriteRunMessage);
    WritePositionLine(date, position);

    const SexagesimalParts ra_parts = SplitPosition(position.ra);
    const SexagesimalParts dec_parts = SplitPosition(position.dec);
    const ApparentMotion motion = MotionBetween(ra, dec, position.ra, position.dec, request.step);
    ra = position.ra;
    dec = position.dec;

    row.row_year = date.year;
    row.row_month = date.month;
    row.row_day = date.day;
    row.ra_hours = ra_parts.whole;
    row.ra_minutes = ra_parts.minutes;
    row.ra_seconds = ra_parts.seconds;
    row.dec_degrees = dec_parts.whole;
    row.dec_minutes = dec_parts.minutes;
    row.dec_seconds = dec_parts.seconds;
    row.magnitude = position.magnitude;
    row.apparent_motion = motion.apparent_motion;
    row.earth_distance = position.earth_distance;
    row.sun_distance = position.sun_distance;

    const MoonState moon = MoonCircumstances(date.day, date.month, date.year, date.hour, site, WriteRunMessage);
    const double altitude =
        HorizonAltitude(date.day, date.month, date.year, request.request_time, position.ra, position.dec, site);

    // The time column of M and E is the limit of the row's own date, while
    // the positions keep the time of day of the first date's limit.
    if (request.mode_m || request.mode_e) {
      Twilight = DarkSkyLimits(date.day, date.month, date.year, site, Twilight);
      row.time_hours = request.mode_m ? Twilight.morning_limit_hours : Twilight.evening_limit_hours;
      row.time_minutes = request.mode_m ? Twilight.morning_limit_minutes : Twilight.evening_limit_minutes;
    }
    if (request.mode_u) {
      t += request.step_centuries;
    } else {
      const CalendarDate next = DateFromMjd(k * request.step + request.jd0 - 2400000.5);
      t = CenturiesFromMjd(MjdFromDate(next.day, next.month, next.year, next.hour));
    }
    if (request.mode_t) {
      row.time_hours = std::trunc(request.request_time);
      row.time_minutes = astro::Frac(request.request_time) * 60;
    }

    row.moon_up = moon.moon_above_horizon;
    row.moon_percent = moon.moon_illuminated_percent;
    row.altitude = altitude;
    row.position_angle = motion.position_angle;

    TableRow(row_index) = row;
    ++k;
    ++row_index;
    ++PositionCount;
    if (row_index > kEphemerisTableRows) {
      ShowMemoryFull();
      return;
    }
    if (KeyPressed()) LastKey = ReadKey();
  }

  if (LastKey == kKeyEscape && row_index < kClearedRows) {
    const EphemerisRow cleared = ClearedRow(row);
    for (int index = row_index; index <= kClearedRows; ++index) TableRow(index) = cleared;
  }
}

void CalculateEphemeris() {
  ScreenDirty = true;
  if (!LoadCometForEphemeris()) return;
  AskTakeOverElements();
  if (MenuChoice != 1) return;
  EphemerisRequestDialog();
  RunEphemeris();
}
