// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the companions' options: numbers within a range, dates,
// names of data files. Each reader says on `err` why it refuses a value,
// naming the option.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "astro/calendar.h"
#include "commands/command_line.h"
#include "screen/configuration.h"

// The number an option's value gives, or nothing after saying on `err` that
// the option's value is no number or lies outside `range`.
std::optional<double> RealValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                ClosedRange range, std::ostream& err);
std::optional<std::int32_t> WholeValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                       std::int32_t low, std::int32_t high, std::ostream& err);
// A date written YYYY-MM-DD that the calendar has (not 2025-02-30, nor a day
// of the ten that 1582 October skipped); hour 0.
std::optional<CalendarDate> DateValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                      std::ostream& err);

// The elements file, the observations file, and any other data file named on
// the command line: "NAME.dat" of the current directory, NAME of 1 to 8
// characters without extension, in code page 437. Nothing after saying on
// `err` that `value` is no name of a `what` ("elements file").
std::optional<std::string> DataFileNameValue(const CommandSyntax& syntax, std::string_view option,
                                             std::string_view value, std::string_view what, std::ostream& err);

// The time of calculation of the request screen, written U (0 h UT), E or
// M (the evening or morning limit of astronomical twilight) in either case,
// or HH:MM for a time in UT ('T').
struct TimeOfCalculation {
  char letter;  // 'U', 'E', 'M' or 'T'
  std::int32_t hours, minutes;
};
std::optional<TimeOfCalculation> TimeValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                           std::ostream& err);

// The Sun's depth below the horizon at the limits of twilight, in degrees:
// astronomical (18), nautical (12), civil (6), in any letter case, or the
// degrees themselves, 0 to 90.
std::optional<double> TwilightValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                    std::ostream& err);

// The name of a picture the command draws, as typed: it ends in .svg, so
// that no slip of the keyboard replaces a data file with a picture.
std::optional<std::string> SvgFileValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                        std::ostream& err);

// The system date, at 0 h: what a date option means when it is not given.
CalendarDate Today();
// The civil date `days` after `date`, at 0 h.
CalendarDate DateAfter(const CalendarDate& date, int days);
