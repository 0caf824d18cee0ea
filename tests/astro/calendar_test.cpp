// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "astro/calendar_text.h"
#include "line_collector.h"

namespace {

struct DateCase {
  std::int16_t day, month, year;
  double hour;
  double mjd;
};

// Both directions across the Julian/Gregorian change, the Julian leap day of
// 1500, and January/February counted as months 13 and 14.
constexpr DateCase kDates[] = {
    {1, 1, 2000, 12.0, 51544.5},   {15, 10, 1582, 0.0, -100840.0},
    {4, 10, 1582, 0.0, -100841.0}, {1, 1, 1000, 0.0, -313693.0},
    {29, 2, 1500, 0.0, -131009.0}, {1, 3, 1500, 0.0, -131008.0},
    {1, 3, 2000, 0.0, 51604.0},    {29, 2, 2000, 0.0, 51603.0},
    {1, 1, 2000, 18.0, 51544.75},  {31, 12, 1999, 23.5, 51543.0 + 23.5 / 24},
};

TEST(Calendar, DatesAndMjdConvertBothWays) {
  for (const DateCase& c : kDates) {
    SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
    EXPECT_NEAR(MjdFromDate(c.day, c.month, c.year, c.hour), c.mjd, 1e-9);
    const CalendarDate date = DateFromMjd(c.mjd);
    EXPECT_EQ(date.day, c.day);
    EXPECT_EQ(date.month, c.month);
    EXPECT_EQ(date.year, c.year);
    EXPECT_NEAR(date.hour, c.hour, 1e-7);
  }
}

TEST(Calendar, DaysMissingFrom1582CountByTheGregorianRule) {
  // 1582 October 10 is not a Julian date any more, so it lands where the
  // Gregorian calendar puts it: on Julian September 30.
  EXPECT_EQ(MjdFromDate(10, 10, 1582, 0), MjdFromDate(30, 9, 1582, 0));
  EXPECT_EQ(MjdFromDate(15, 10, 1582, 0) - MjdFromDate(4, 10, 1582, 0), 1.0);
}

TEST(Calendar, CenturyScale) {
  EXPECT_EQ(CenturiesFromMjd(51544.5), 0.0);
  EXPECT_EQ(CenturiesFromMjd(33282.0), -0.5);  // 1950 January 1.0
  EXPECT_EQ(MjdFromCenturies(-0.5), 33282.0);
  EXPECT_EQ(CenturiesFromEquinox(1950.0), -0.5);
}

struct DmsCase {
  double value;
  std::int16_t deg, min;
  double sec;
  const char* text;
};

// The sign goes to the first part that is not zero; a part too wide for its
// columns widens them.
constexpr DmsCase kDms[] = {
    {12.5, 12, 30, 0.0, "  12 30  0.0"},
    {-0.5, 0, -30, 0.0, "   0-30  0.0"},
    {-1.25, -1, 15, 0.0, "  -1 15  0.0"},
    {-25.5, -25, 30, 0.0, " -25 30  0.0"},
    {23.9999, 23, 59, 59.64, "  23 59 59.6"},
    {-0.001, 0, 0, -3.6, "   0  0 -3.6"},
    {-123.75, -123, 45, 0.0, "-123 45  0.0"},
    {-12345.5, -12345, 30, 0.0, "-12345 30  0.0"},
    // Beyond what the Integer degrees hold, as from a damaged record: the largest.
    {1e10, 32767, 0, 0.0, "32767  0  0.0"},
    {-1.7e19, -32767, 0, 0.0, "-32767  0  0.0"},
};

TEST(Calendar, SplitDmsAndWriteDms) {
  for (const DmsCase& c : kDms) {
    SCOPED_TRACE(c.value);
    const Dms parts = SplitDms(c.value);
    EXPECT_EQ(parts.deg, c.deg);
    EXPECT_EQ(parts.min, c.min);
    EXPECT_NEAR(parts.sec, c.sec, 1e-6);
    LineCollector out;
    WriteDms(c.value, out);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0], c.text);
  }
}

// Dates and instants for the world outside, in four digits of the year
// where it has them and in all of them where it has more; an instant to the
// nearest minute, so that the last half minute of a year is the next one's.
TEST(CalendarText, IsoDatesAndInstants) {
  EXPECT_EQ(IsoDate({9, 3, 2025, 0}), "2025-03-09");
  EXPECT_EQ(IsoDate({1, 2, 999, 0}), "0999-02-01");
  EXPECT_EQ(IsoDate({31, 12, 12000, 0}), "12000-12-31");
  EXPECT_EQ(IsoDateAndTime(MjdFromDate(9, 3, 2025, 17 + 52.0 / 60)), "2025-03-09 17:52");
  EXPECT_EQ(IsoDateAndTime(MjdFromDate(31, 12, 2024, 23 + 59.6 / 60)), "2025-01-01 00:00");
  std::string text = "at ";
  AppendIsoDateAndTime(text, MjdFromDate(1, 1, 2000, 0.5));
  AppendZeroPadded(text, 7, 3);
  EXPECT_EQ(text, "at 2000-01-01 00:30007");
}

}  // namespace
