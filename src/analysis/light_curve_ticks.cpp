// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/light_curve_ticks.h"

#include <cmath>
#include <cstdint>

#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "platform/plain_text.h"

namespace light_curve_picture {

// Tries days, then months, then years, and returns at the first step that fits. A span of 30 days
// passes over 1 and 2 and takes 5, with ticks on days 1, 6, 11, 16, 21 and 26.
std::vector<Tick> DateTicks(double from, double to) {
  const double span = to - from;
  std::vector<Tick> ticks;
  for (const int days : {1, 2, 5, 10}) {
    if (span / days > kMostTicks) continue;
    for (double mjd = std::ceil(from); mjd <= to; ++mjd) {
      const CalendarDate date = DateFromMjd(mjd);
      // Ticks on the same days of every month, none on the 31st but the first.
      if ((date.day - 1) % days == 0 && (days == 1 || date.day + days <= 31))
        ticks.push_back({mjd, IsoDate({date.day, date.month, date.year, 0})});
    }
    return ticks;
  }
  const CalendarDate first = DateFromMjd(from);
  for (const int months : {1, 2, 3, 6}) {
    if (span / (30.44 * months) > kMostTicks) continue;
    // Months are counted in one number so that the turn of a year needs no care: March 1997 is
    // 1997 * 12 + 2, which divides back into 1997 and 3. The first may begin before the span and
    // is then skipped.
    for (int month = first.year * 12 + first.month - 1;; ++month) {
      const auto year = static_cast<std::int16_t>(month / 12);
      const auto of_year = static_cast<std::int16_t>(month % 12 + 1);
      const double mjd = MjdFromDate(1, of_year, year, 0);
      if (mjd > to) break;
      if (mjd >= from && (of_year - 1) % months == 0)
        ticks.push_back({mjd, ZeroPadded(year, 4) + "-" + ZeroPadded(of_year, 2)});
    }
    return ticks;
  }
  for (const int years : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000}) {
    if (span / (365.25 * years) > kMostTicks) continue;
    // Rounded down to a multiple, so 1997 with steps of 5 starts at 1995.
    for (int year = (first.year / years) * years;; year += years) {
      const double mjd = MjdFromDate(1, 1, static_cast<std::int16_t>(year), 0);
      if (mjd > to) break;
      if (mjd >= from) ticks.push_back({mjd, ZeroPadded(year, 4)});
    }
    break;
  }
  return ticks;
}

// The steps must rise, as the first that fits is taken; when none does, there are no ticks.
std::vector<Tick> NumberTicks(double low, double high, std::initializer_list<double> steps, int most) {
  std::vector<Tick> ticks;
  for (const double step : steps) {
    if ((high - low) / step > most) continue;
    const int decimals = step < 0.1 ? 2 : step < 1 ? 1 : 0;
    // Multiplying afresh avoids the error that repeated adding would gather.
    for (double k = std::ceil(low / step); k * step <= high; ++k)
      ticks.push_back({k * step, CsvNumber(k * step, decimals)});
    break;
  }
  return ticks;
}

}  // namespace light_curve_picture
