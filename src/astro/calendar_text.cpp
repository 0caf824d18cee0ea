// SPDX-License-Identifier: GPL-3.0-or-later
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

namespace {

// Whether `value` has at most `width` digits and no sign.
bool Fits(int value, int width) { return value >= 0 && value < (width == 2 ? 100 : 10000); }

// `value` (Fits) in `width` digits from `at` on.
void PutDigits(char* at, int value, int width) {
  for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
}

}  // namespace

void AppendIsoDate(std::string& text, const CalendarDate& date) {
  // In one piece where every part has its digits, as a table of many dates
  // writes them.
  if (Fits(date.year, 4) && Fits(date.month, 2) && Fits(date.day, 2)) {
    char piece[10];
    PutDigits(piece, date.year, 4);
    piece[4] = '-';
    PutDigits(piece + 5, date.month, 2);
    piece[7] = '-';
    PutDigits(piece + 8, date.day, 2);
    text.append(piece, sizeof piece);
    return;
  }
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
  if (Fits(of_day / 60, 2) && Fits(of_day % 60, 2)) {
    char piece[6] = {' ', 0, 0, ':', 0, 0};
    PutDigits(piece + 1, of_day / 60, 2);
    PutDigits(piece + 4, of_day % 60, 2);
    text.append(piece, sizeof piece);
    return;
  }
  text += ' ';
  AppendZeroPadded(text, of_day / 60, 2);
  text += ':';
  AppendZeroPadded(text, of_day % 60, 2);
}
