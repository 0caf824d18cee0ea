#include "ephemeris/elements_age.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/pascal_text.h"

namespace {

constexpr double kDaysOfAYear = 365.25;

bool IsSeparator(char c) { return c == ' ' || c == '-' || c == '.' || c == '/'; }

// The runs of characters between separators.
std::vector<std::string_view> Parts(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsSeparator(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !IsSeparator(text[at])) ++at;
    if (at > start) parts.push_back(text.substr(start, at - start));
  }
  return parts;
}

std::int16_t Number(std::string_view digits) { return static_cast<std::int16_t>(*ParseInt(digits)); }

}  // namespace

std::optional<ElementsEpoch> ReadElementsEpoch(std::string_view epoch_text) {
  const std::string_view text = Trimmed(epoch_text);
  const std::vector<std::string_view> parts = Parts(text);
  std::int16_t day = 0, month = 0, year = 0;
  const auto short_part = [](std::string_view part) { return IsDigits(part) && part.size() <= 2; };
  if (parts.size() == 1 && parts[0].size() == 8 && IsDigits(parts[0])) {
    year = Number(parts[0].substr(0, 4));
    month = Number(parts[0].substr(4, 2));
    day = Number(parts[0].substr(6, 2));
  } else if (parts.size() == 3 && parts[0].size() == 4 && IsDigits(parts[0]) && short_part(parts[1]) &&
             short_part(parts[2])) {
    year = Number(parts[0]);
    month = Number(parts[1]);
    day = Number(parts[2]);
  } else if (parts.size() == 3 && short_part(parts[0]) && short_part(parts[1]) && parts[2].size() == 4 &&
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
