// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_form.h"

#include <algorithm>
#include <cmath>

#include "astro/calendar.h"
#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/configuration.h"
#include "screen/input.h"
#include "screen/panel.h"
#include "screen/prompts.h"

namespace {

constexpr const char* kLegends[] = {
    "S = Sidgwick             B = Bobrovnikoff", "P = Photo                M = Morris      ",
    "L = Newton               R = Refractor   ", "T = Schmidt-Cassegrain   M = Maksutov    ",
    "B = Binocular            E = Eye         ",
};
constexpr int kLegendRows[] = {10, 11, 14, 15, 16};

// Takes the first `mark` out of `text`; true when there was one.
bool TakeMark(std::string& text, char mark) {
  const std::size_t at = text.find(mark);
  if (at == std::string::npos) return false;
  text.erase(at, 1);
  return true;
}

bool IsFieldCharacter(std::uint8_t key) { return (key >= 32 && key <= 153) || key == 225; }

std::optional<std::string> Entry(int col, int row, int width, EntryRule rule, bool escape_leaves) {
  for (;;) {
    const std::optional<std::string> typed =
        escape_leaves ? EditFieldOrEscape(col, row, width) : std::optional(EditField(col, row, width));
    if (!typed) return std::nullopt;
    if (std::optional<std::string> taken = rule(*typed)) return taken;
    Beep();
  }
}

}  // namespace

void WriteObservationLegends(int legend_column) {
  for (std::size_t i = 0; i < std::size(kLegends); ++i) WriteAt(legend_column, kLegendRows[i], kLegends[i]);
}

void WriteObservationFrame(int value_colour, int legend_column) {
  TextColor(Colours.LabelText);
  WriteAt(10, 1, " I N F O R M A T I O N S   O F   YOUR   O B S E R V A T I O N S ");
  WriteAt(10, 2, std::string(64, '\xCD'));
  WriteAt(1, 4, "Observer    : ");
  WriteAt(1, 5, "Address     : ");
  for (const int row : {6, 12, 18, 21}) WriteAt(1, row, std::string(80, kHorizontalBar));
  WriteAt(1, 13, "Instrument    ");
  WriteAt(1, 22, "Tail          ");
  WriteObservationLegends(legend_column);
  TextColor(value_colour);
  GotoXY(15, 4);
  WriteGlyphs(ObserverFirstName.str() + " " + ObserverLastName.str());
  GotoXY(15, 5);
  WriteGlyphs(ObserverAddressLine2.str() + "     " + ObserverAddressLine1.str());
  TextColor(Colours.LabelText);
}

NumberCheck ObservationDay(std::string_view text) { return WholeFromTo(text, 1, 31); }

NumberCheck FourCharacterYear(std::string_view text) {
  const std::optional<std::int32_t> year = ParseInt(text);
  if (!year || text.size() != 4) return NotANumber();
  return {static_cast<double>(*year), true, false};
}

std::string AskEntry(int col, int row, int width, EntryRule rule) { return *Entry(col, row, width, rule, false); }

std::optional<std::string> AskEntryOrEscape(int col, int row, int width, EntryRule rule) {
  return Entry(col, row, width, rule, true);
}

bool IsNumberOfThreeCharacters(std::string_view text) { return text.size() >= 3 && ParseReal(text).has_value(); }

std::optional<std::string> NumberEntry(std::string_view typed) {
  if (!IsNumberOfThreeCharacters(typed)) return std::nullopt;
  return std::string(typed);
}

std::optional<std::string> BrightnessEntry(std::string_view typed) {
  std::string number(typed);
  const bool fainter = TakeMark(number, '[');
  const bool uncertain = TakeMark(number, ':');
  if (!IsNumberOfThreeCharacters(number)) return std::nullopt;
  const std::string text = (fainter ? "[" : "") + number + (uncertain ? ":" : "");
  return PadRight(text.substr(0, 6), 6);
}

std::optional<std::string> ComaEntry(std::string_view typed) {
  std::string number(typed);
  const bool larger = TakeMark(number, '>');
  if (!IsNumberOfThreeCharacters(number)) return std::nullopt;
  return PadRight(((larger ? ">" : "") + number).substr(0, 5), 5);
}

std::optional<std::string> ApertureEntry(std::string_view typed) {
  if (!IsNumberOfThreeCharacters(typed)) return std::nullopt;
  return PadRight(typed, 4);
}

std::optional<std::string> TailEntry(std::string_view typed) {
  std::string length(typed);
  const bool larger = TakeMark(length, '>');
  if (!length.empty() && !ParseReal(length)) return std::nullopt;
  return PadRight((larger ? ">" : "") + length, 5);
}

std::optional<std::string> CorrectedTailEntry(std::string_view typed) {
  std::string length(typed);
  const bool larger = TakeMark(length, '>');
  if (length.size() > 1 && !IsNumberOfThreeCharacters(length)) return std::nullopt;
  if (length.empty()) length.push_back('0');
  if (larger) length.insert(length.begin(), '>');
  return PadRight(length.size() == 1 ? std::string_view() : std::string_view(length), 5);
}

std::uint8_t ReadLetterKey(bool escape_counts) {
  for (;;) {
    std::uint8_t key = ReadKey();
    // A cursor or function key is no letter, and its second byte no key.
    if (key == 0) {
      if (KeyPressed()) ReadKey();
      continue;
    }
    if (key == kKeyReturn || (key == kKeyEscape && escape_counts)) return key;
    if (!IsFieldCharacter(key)) continue;
    return UpCase(key);
  }
}

double DayThousandths(double hours, double minutes) {
  // A fraction of a minute in the last minute of the day must not make it 1000.
  return std::min(std::round((hours * 60 + minutes) * 1000 / 1440), 999.0);
}

UtDate UtFromClock(std::int16_t day, std::int16_t month, std::int16_t year, double hours, double minutes,
                   double ut_correction) {
  const double correction_hours = std::trunc(ut_correction);
  // The two decimals are whole minutes; rounding keeps 1.30 at 30 of them.
  const double correction_minutes = std::round(100 * (ut_correction - correction_hours));
  hours += correction_hours;
  minutes += correction_minutes;
  // A correction whose decimals exceed 59 minutes still gives a time of day.
  for (; minutes < 0; minutes += 60) hours -= 1;
  for (; minutes >= 60; minutes -= 60) hours += 1;
  int day_shift = 0;
  if (hours < 0) {
    hours += 24;
    day_shift = -1;
  } else if (hours >= 24) {
    hours -= 24;
    day_shift = 1;
  }
  const CalendarDate date = DateFromMjd(MjdFromDate(day, month, year, 0) + day_shift);
  return {date.day, date.month, date.year, DayThousandths(hours, minutes)};
}
