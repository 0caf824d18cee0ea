// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/calendar.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "astro/numeric.h"

using astro::Frac;
using astro::TruncInteger;

double MjdFromDate(std::int16_t day, std::int16_t month, std::int16_t year, double hour) {
  const double key = 10000.0 * year + 100.0 * month + day;
  std::int32_t y = year;
  std::int32_t m = month;
  if (m <= 2) {  // January and February count as months 13 and 14 of the year before
    m += 12;
    y -= 1;
  }
  std::int16_t b = 0;
  if (key <= 15821004.1) {
    b = static_cast<std::int16_t>(-2 + (y + 4716) / 4 - 1179);
  } else {
    b = static_cast<std::int16_t>(y / 400 - y / 100 + y / 4);
  }
  const std::int32_t a = 365 * y - 679004;
  return a + b + std::trunc(30.6001 * (m + 1)) + day + hour / 24;
}

CalendarDate DateFromMjd(double mjd) {
  const double jd = mjd + 2400000.5;
  const double jd0 = std::trunc(jd + 0.5);
  double c = 0;
  if (jd0 < 2299161) {
    c = jd0 + 1524;
  } else {
    const std::int16_t b = TruncInteger((jd0 - 1867216.25) / 36524.25);
    c = jd0 + (b - b / 4) + 1525;
  }
  const std::int16_t d = TruncInteger((c - 122.1) / 365.25);
  const std::int32_t e = 365 * d + d / 4;
  const std::int16_t f = TruncInteger((c - e) / 30.6001);
  CalendarDate date{};
  date.day = static_cast<std::int16_t>(TruncInteger(c - e + 0.5) - TruncInteger(30.6001 * f));
  date.month = static_cast<std::int16_t>(f - 1 - 12 * (f / 14));
  date.year = static_cast<std::int16_t>(d - 4715 - (7 + date.month) / 10);
  date.hour = 24 * (jd + 0.5 - jd0);
  return date;
}

Dms SplitDms(double value) {
  double x = std::abs(value);
  Dms parts{};
  parts.deg = TruncInteger(x);
  x = Frac(x) * 60;
  parts.min = TruncInteger(x);
  parts.sec = Frac(x) * 60;
  if (value < 0) {
    if (parts.deg != 0) {
      parts.deg = static_cast<std::int16_t>(-parts.deg);
    } else if (parts.min != 0) {
      parts.min = static_cast<std::int16_t>(-parts.min);
    } else {
      parts.sec = -parts.sec;
    }
  }
  return parts;
}

namespace {

void AppendRightAligned(std::string& text, std::string_view part, std::size_t width) {
  if (part.size() < width) text.append(width - part.size(), ' ');
  text += part;
}

}  // namespace

void WriteDms(double value, TextSink out) {
  const Dms parts = SplitDms(value);
  std::string text;
  AppendRightAligned(text, std::to_string(parts.deg), 4);
  AppendRightAligned(text, std::to_string(parts.min), 3);
  char sec[32];
  const auto written = std::to_chars(sec, sec + sizeof sec, parts.sec, std::chars_format::fixed, 1);
  AppendRightAligned(text, std::string_view(sec, static_cast<std::size_t>(written.ptr - sec)), 5);
  out(text);
}

bool IsCalendarDate(std::int16_t day, std::int16_t month, std::int16_t year) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  // From year 0 to 9999 every month has its first 28 days, except October
  // 1582, which the reform of the calendar took 5 to 14 from (checked for
  // every such date against the day count below): a reader of many dates
  // needs no day count for most of them.
  if (year >= 0 && year <= 9999 && day <= 28) return !(year == 1582 && month == 10 && day >= 5 && day <= 14);
  // A date the calendar has comes back from its day count unchanged.
  const CalendarDate counted = DateFromMjd(MjdFromDate(day, month, year, 0));
  return counted.day == day && counted.month == month && counted.year == year;
}
