// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/option_values.h"

#include <algorithm>
#include <charconv>
#include <ostream>

#include "ephemeris/twilight.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"

namespace {

// Turns the text of command-line options into checked values. Each reader gives the value, or
// nothing after a message that names the option, so a caller need only test the result. The
// readers for times and twilight pass their numbers on to WholeValue and RealValue, which hold the
// range checks. Range limits are printed in the shortest form that reads back as the same number,
// so 90 appears as 90 and not as 90.000000.
std::string NumberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::optional<double> RealValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                ClosedRange range, std::ostream& err) {
  const std::optional<double> number = ParseReal(value);
  if (!number) {
    CommandMessage(syntax, err) << option << ": \"" << TerminalSafe(value) << "\" is not a number\n";
  } else if (*number < range.low || *number > range.high) {
    CommandMessage(syntax, err) << option << ": " << TerminalSafe(value) << " is out of range ("
                                << NumberText(range.low) << " to " << NumberText(range.high) << ")\n";
  } else {
    return number;
  }
  return std::nullopt;
}

std::optional<std::int32_t> WholeValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                       std::int32_t low, std::int32_t high, std::ostream& err) {
  const std::optional<std::int32_t> number = ParseInt(value);
  if (!number) {
    CommandMessage(syntax, err) << option << ": \"" << TerminalSafe(value) << "\" is not a whole number\n";
  } else if (*number < low || *number > high) {
    CommandMessage(syntax, err) << option << ": " << TerminalSafe(value) << " is out of range (" << low << " to "
                                << high << ")\n";
  } else {
    return number;
  }
  return std::nullopt;
}

std::optional<CalendarDate> DateValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                      std::ostream& err) {
  // The form first, so that no part is read as a number it does not hold.
  if (value.size() == 10 && value[4] == '-' && value[7] == '-' && IsDigits(value.substr(0, 4)) &&
      IsDigits(value.substr(5, 2)) && IsDigits(value.substr(8, 2))) {
    // Taking the number without a test relies on the digit checks above; four digits give at most
    // 9999, which fits 16 bits.
    const auto part = [&](std::size_t at, std::size_t length) {
      return static_cast<std::int16_t>(*ParseInt(value.substr(at, length)));
    };
    // The day comes first in CalendarDate: "2025-03-07" gives part(8, 2) = 7, part(5, 2) = 3 and
    // part(0, 4) = 2025, then hour 0.
    const CalendarDate date{part(8, 2), part(5, 2), part(0, 4), 0};
    if (IsCalendarDate(date.day, date.month, date.year)) return date;
  }
  CommandMessage(syntax, err) << option << ": \"" << TerminalSafe(value) << "\" is not a date of the form YYYY-MM-DD\n";
  return std::nullopt;
}

std::optional<std::string> DataFileNameValue(const CommandSyntax& syntax, std::string_view option,
                                             std::string_view value, std::string_view what, std::ostream& err) {
  // The checks below and the returned name use the converted text, so the length counts characters
  // and not UTF-8 bytes.
  const std::optional<std::string> name = Utf8ToCp437(value);
  // The configuration holds every data file's name in the same eight places.
  constexpr std::size_t kCapacity = decltype(ElementsFileName)::kCapacity;
  // ".dat" is the program's to add, and a control character has no place in a
  // name the folder will show.
  const auto unfit = [](char c) { return c == '/' || c == '.' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
  // The test of name itself must stay first, as the others look into it.
  if (!name || name->empty() || name->size() > kCapacity || std::any_of(name->begin(), name->end(), unfit)) {
    CommandMessage(syntax, err) << option << ": \"" << TerminalSafe(value) << "\" is no " << what << " name (1 to "
                                << kCapacity << " characters, without extension)\n";
    return std::nullopt;
  }
  return name;
}

CalendarDate Today() {
  const DosDate today = SystemDate();
  return CalendarDate{today.day, today.month, today.year, 0};
}

CalendarDate DateAfter(const CalendarDate& date, int days) {
  // Counting in days lets months and years carry over by themselves: 30 January plus 3 days is 2
  // February. Negative days go back.
  CalendarDate after = DateFromMjd(MjdFromDate(date.day, date.month, date.year, 0) + days);
  after.hour = 0;
  return after;
}

std::optional<TimeOfCalculation> TimeValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                           std::ostream& err) {
  // Another single character, such as "7", falls through and is refused below for want of a colon.
  if (value.size() == 1) {
    const char letter = UpCase(value[0]);
    if (letter == 'U' || letter == 'E' || letter == 'M') return TimeOfCalculation{letter, 0, 0};
  }
  const std::size_t colon = value.find(':');
  if (colon == std::string_view::npos) {
    CommandMessage(syntax, err) << option << ": \"" << TerminalSafe(value) << "\" is none of U, E, M and HH:MM\n";
    return std::nullopt;
  }
  // The part is added to the option's name, so that for "7:75" the message says it is the minutes
  // that are out of range.
  const std::string name(option);
  const std::optional<std::int32_t> hours = WholeValue(syntax, name + " hours", value.substr(0, colon), 0, 23, err);
  if (!hours) return std::nullopt;
  const std::optional<std::int32_t> minutes =
      WholeValue(syntax, name + " minutes", value.substr(colon + 1), 0, 59, err);
  if (!minutes) return std::nullopt;
  return TimeOfCalculation{'T', *hours, *minutes};
}

std::optional<double> TwilightValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                    std::ostream& err) {
  std::string name(value);
  // Lowers only the letters A to Z, which lie 32 below their small forms; other bytes stay as they
  // are.
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (name == "astronomical") return kAstronomicalTwilight;
  if (name == "nautical") return kNauticalTwilight;
  if (name == "civil") return kCivilTwilight;
  // This first reading only chooses the message: "dusk" is answered with the list of accepted
  // words, while 95 goes on to RealValue and is answered with the range 0 to 90.
  if (!ParseReal(value)) {
    CommandMessage(syntax, err) << option << ": \"" << TerminalSafe(value)
                                << "\" is none of astronomical, nautical, civil and a depth in degrees\n";
    return std::nullopt;
  }
  return RealValue(syntax, option, value, {0, 90}, err);
}

std::optional<std::string> SvgFileValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                        std::ostream& err) {
  // The size test keeps the subtraction from wrapping round on a short value, which would make
  // substr throw. For "comet.SVG" the start is 9 - 4 = 5 and the ending becomes ".svg".
  std::string extension(value.substr(value.size() > 4 ? value.size() - 4 : 0));
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  // Something must stand before the ending: ".svg" is just 4 long and "plots/.svg" has an empty
  // file name, so both are refused. The name is returned in the case it was typed.
  if (value.size() > 4 && extension == ".svg" && !value.ends_with("/.svg")) return std::string(value);
  CommandMessage(syntax, err) << option << ": \"" << TerminalSafe(value) << "\" is no name of an SVG file (NAME.svg)\n";
  return std::nullopt;
}
