// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the listing, text file and printout tests: three rows of
// a run written by hand, and what the text file must show for them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ephemeris/position.h"
#include "ephemeris/state.h"
#include "ephemeris_test.h"

class ListingTest : public EphemerisTest {
 protected:
  ListingTest() {
    EphemerisReady = true;
    CurrentRequest.mode_e = 1;  // at the evening limit of twilight
    ephemeris_comet_title = "Hale-Bopp          C/1995 O1   ";
    PositionCount = 3;
    EphemerisRow& a = TableRow(1);
    a = Row(2024, 3, 5, 0, 0, {1, 2, 3}, {0, -30, -10}, 8.26, 1.23456, 0.98765, 45.4, 1, -12.34);
    a.apparent_motion = 70;
    a.position_angle = 123.456;
    EphemerisRow& b = TableRow(2);
    b = Row(2024, 3, 6, 21, 30, {12, 34, 56}, {-25, 30, 5}, 12.34, 12.3456, 2.5, 100, 0, 5.3);
    b.apparent_motion = 60;
    b.position_angle = 5.5;
    EphemerisRow& c = TableRow(3);
    c = Row(2024, 3, 7, 5, 7, {23, 59, 59}, {5, 4, 3}, -1.24, 0.5, 1, 0, 0, 45.19);
    c.apparent_motion = 50;
    c.position_angle = 123.456;
  }

  static EphemerisRow Row(int year, int month, int day, double hours, double minutes, SexagesimalParts ra,
                          SexagesimalParts dec, double magnitude, double earth, double sun, double moon,
                          std::uint8_t moon_up, double altitude) {
    EphemerisRow row;
    row.row_year = static_cast<std::int16_t>(year);
    row.row_month = static_cast<std::int16_t>(month);
    row.row_day = static_cast<std::int16_t>(day);
    row.time_hours = hours;
    row.time_minutes = minutes;
    row.ra_hours = ra.whole;
    row.ra_minutes = ra.minutes;
    row.ra_seconds = ra.seconds;
    row.dec_degrees = dec.whole;
    row.dec_minutes = dec.minutes;
    row.dec_seconds = dec.seconds;
    row.magnitude = magnitude;
    row.earth_distance = earth;
    row.sun_distance = sun;
    row.moon_percent = moon;
    row.moon_up = moon_up;
    row.altitude = altitude;
    return row;
  }

  static std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }
  std::string FileText(const std::string& name) const {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + name);
    return std::string(bytes.begin(), bytes.end());
  }

  const std::string blank = std::string(80, ' ');
  const std::string title = "                   Ephemeride of comet :    Hale-Bopp          C/1995 O1   ";
  const std::string header = "Date         Time   R.A. (2000) Decli.   Earth  Sun    Mag  Moon  Alti. Veloc\"/h  Pos";
  const std::string expected_file = Lines({
      title,
      blank,
      "Observatory:  Latitude :   52.52   Longitude : -13.40",
      "Sun is 18 degrees below horizon",
      blank,
      header,
      blank,
      "2024. 3. 5   0: 0   1. 2. 3   -0.30.10   1.23   0.98   8.3   45*  -12.3    70.0   123.4",
      "2024. 3. 6  21:30  12.34.56  -25.30. 5   12.3   2.50  12.3  100     5.3    60.0     5.5",
      "2024. 3. 7   5: 7  23.59.59    5. 4. 3   0.50   1.00  -1.2    0    45.2    50.0   123.4",
  });
};
