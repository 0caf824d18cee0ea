// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/elements_age.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/pascal_text.h"

namespace {

constexpr double kDaysOfAYear = 365.25;

bool IsSeparator(char c) { return c == ' ' || c == '-' || c == '.' || c == '/'; }

// The runs of characters between separators, as far as a date can have
// them: a fourth stands for any number beyond three. Without a container of
// its own, as every comet of a list has its epoch read.
struct Parts {
  std::array<std::string_view, 4> run;
  std::size_t size = 0;
};

Parts PartsOf(std::string_view text) {
  Parts parts;
  std::size_t at = 0;
  while (at < text.size() && parts.size < parts.run.size()) {
    while (at < text.size() && IsSeparator(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !IsSeparator(text[at])) ++at;
    if (at > start) parts.run[parts.size++] = text.substr(start, at - start);
  }
  return parts;
}

// Of digits alone, at most four.
std::int16_t Number(std::string_view digits) {
  std::int16_t number = 0;
  for (const char c : digits) number = static_cast<std::int16_t>(number * 10 + (c - '0'));
  return number;
}

}  // namespace

std::optional<ElementsEpoch> ReadElementsEpoch(std::string_view epoch_text) {
  const std::string_view text = Trimmed(epoch_text);
  const Parts split = PartsOf(text);
  const std::array<std::string_view, 4>& parts = split.run;
  std::int16_t day = 0, month = 0, year = 0;
  const auto short_part = [](std::string_view part) { return IsDigits(part) && part.size() <= 2; };
  if (split.size == 1 && parts[0].size() == 8 && IsDigits(parts[0])) {
    year = Number(parts[0].substr(0, 4));
    month = Number(parts[0].substr(4, 2));
    day = Number(parts[0].substr(6, 2));
  } else if (split.size == 3 && parts[0].size() == 4 && IsDigits(parts[0]) && short_part(parts[1]) &&
             short_part(parts[2])) {
    year = Number(parts[0]);
    month = Number(parts[1]);
    day = Number(parts[2]);
  } else if (split.size == 3 && short_part(parts[0]) && short_part(parts[1]) && parts[2].size() == 4 &&
             IsDigits(parts[2])) {
    day = Number(parts[0]);
    month = Number(parts[1]);
    year = Number(parts[2]);
  } else {
    return std::nullopt;
  }
  if (!IsCalendarDate(day, month, year)) return std::nullopt;
  return ElementsEpoch{std::string(text), MjdFromDate(day, month, year, 0)};
}

bool FarFromEpoch(const ElementsEpoch& epoch, double mjd) { return std::fabs(mjd - epoch.mjd) > kDaysOfAYear; }

std::string ElementsAgeNote(const ElementsEpoch& epoch, const CalendarDate& date) {
  return "Elements of epoch " + epoch.text + ", over a year from " + ScreenDate(date) + ": positions uncertain";
}

std::optional<std::string> NoteOnce(ElementsAgeWatch& watch, double mjd) {
  if (!watch.epoch || !watch.said.empty() || !FarFromEpoch(*watch.epoch, mjd)) return std::nullopt;
  watch.said = ElementsAgeNote(*watch.epoch, DateFromMjd(mjd));
  return watch.said;
}

std::string ScreenDate(const CalendarDate& date) {
  return FormatInt(date.year, 4) + "." + FormatInt(date.month, 2) + "." + FormatInt(date.day, 2);
}
