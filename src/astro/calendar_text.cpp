#include "astro/calendar_text.h"

#include <cmath>

std::string ZeroPadded(std::int64_t n, std::size_t width) {
  std::string digits = std::to_string(n);
  return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

std::string IsoDate(const CalendarDate& date) {
  return ZeroPadded(date.year, 4) + "-" + ZeroPadded(date.month, 2) + "-" + ZeroPadded(date.day, 2);
}

std::string IsoDateAndTime(double mjd) {
  // Whole minutes of the day count, so that 23:59.7 becomes 00:00 of the next date.
  const double minutes = std::round(mjd * 1440);
  const double day = std::floor(minutes / 1440);
  const int of_day = static_cast<int>(minutes - day * 1440);
  return IsoDate(DateFromMjd(day)) + " " + ZeroPadded(of_day / 60, 2) + ":" + ZeroPadded(of_day % 60, 2);
}
