#include "astro/calendar_text.h"

#include <charconv>
#include <cmath>

std::string ZeroPadded(std::int64_t n, std::size_t width) {
  std::string text;
  AppendZeroPadded(text, n, width);
  return text;
}

void AppendZeroPadded(std::string& text, std::int64_t n, std::size_t width) {
  char digits[24];
  const std::size_t length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
  if (length < width) text.append(width - length, '0');
  text.append(digits, length);
}

std::string IsoDate(const CalendarDate& date) {
  std::string text;
  AppendIsoDate(text, date);
  return text;
}

void AppendIsoDate(std::string& text, const CalendarDate& date) {
  AppendZeroPadded(text, date.year, 4);
  text += '-';
  AppendZeroPadded(text, date.month, 2);
  text += '-';
  AppendZeroPadded(text, date.day, 2);
}

std::string IsoDateAndTime(double mjd) {
  std::string text;
  AppendIsoDateAndTime(text, mjd);
  return text;
}

void AppendIsoDateAndTime(std::string& text, double mjd) {
  // Whole minutes of the day count, so that 23:59.7 becomes 00:00 of the next date.
  const double minutes = std::round(mjd * 1440);
  const double day = std::floor(minutes / 1440);
  const int of_day = static_cast<int>(minutes - day * 1440);
  AppendIsoDate(text, DateFromMjd(day));
  text += ' ';
  AppendZeroPadded(text, of_day / 60, 2);
  text += ':';
  AppendZeroPadded(text, of_day % 60, 2);
}
