// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "astro/calendar.h"
#include "elements/mpc_import.h"
#include "ephemeris/position.h"
#include "ephemeris/state.h"
#include "ephemeris/stepper.h"
#include "ephemeris_test.h"
#include "platform/pascal_text.h"
#include "screen/colours.h"

namespace {

using RunTest = EphemerisTest;

std::string DateText(int year, int month, int day) {
  return FormatInt(year, 4) + "." + FormatInt(month, 2) + "." + FormatInt(day, 2);
}

const std::vector<KeyStep> kIterationsField = {Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, "k"};

TEST_F(RunTest, RunScreen) {
  Prepare({Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, "k", "3", Key::Enter});
  KeyScript no_keys;
  RunEphemeris();
  EXPECT_EQ(Text(1), PadRight("Comet :      " + ephemeris_comet_title.str(), 69) + "2000.0     ");
  EXPECT_EQ(Text(3), PadRight("Date            R.A. (2000.0) Decli.       Earth            Sun          Mag", 80));
  EXPECT_EQ(Text(25), "[ESC] =  stop calculations         [Break] = stop calculations temporarily      ");
  EXPECT_TRUE(HasColours(1, 1, kYellow, kBlue));
  EXPECT_TRUE(HasColours(1, 5, kYellow, kBlack));

  // The third line: the date, RA and Dec in degrees (hours), minutes and
  // seconds, the geometric distance, the distance from the Sun, the magnitude.
  const CometPosition p =
      CometPositionAt(CurrentOrbit, CurrentRequest.t_first + 2.0 / 36525, 0, [](std::string_view) {});
  std::string ra, dec;
  WriteDms(p.ra, [&](std::string_view text) { ra += text; });
  WriteDms(p.dec, [&](std::string_view text) { dec += text; });
  EXPECT_TRUE(Shows(1, 7, "1997. 3. 3"));
  EXPECT_TRUE(Shows(12, 7, ra));
  EXPECT_TRUE(Shows(25, 7, dec));
  EXPECT_EQ(At(45, 7, "1.41"), FormatReal(p.geometric_distance, 4, 2));
  EXPECT_EQ(At(60, 7, "1.07"), FormatReal(p.sun_distance, 4, 2));
  EXPECT_EQ(At(73, 7, "-1.0"), FormatReal(p.magnitude, 3, 1));
  EXPECT_EQ(Text(8), std::string(80, ' '));
  EXPECT_TRUE(EphemerisReady);
  EXPECT_EQ(PositionCount, 3);
}

TEST_F(RunTest, RunScreenAfterAShortRun) {
  // 22 and 29 March 1997, two dates of reference_positions.csv: the
  // distances and magnitudes shown follow from its independent positions;
  // right ascension and declination, which carry the computation's own
  // accuracy into their seconds, are those computed.
  Prepare({"k", "22", Key::Enter, Key::Down, Key::Down, Key::Down, "k", "7", Key::Enter, Key::Down, Key::Down, "k", "2",
           Key::Enter});
  KeyScript no_keys;
  RunEphemeris();
  const auto dms = [](double t) {
    const CometPosition p = CometPositionAt(CurrentOrbit, t, 0, [](std::string_view) {});
    std::string ra, dec;
    WriteDms(p.ra, [&](std::string_view text) { ra += text; });
    WriteDms(p.dec, [&](std::string_view text) { dec += text; });
    return std::pair{ra, dec};
  };
  const auto [ra1, dec1] = dms(CurrentRequest.t_first);
  const auto [ra2, dec2] = dms(CurrentRequest.t_first + 7.0 / 36525);
  EXPECT_EQ(ScreenPicture(),
            Picture({
                Placed({{1, "Comet :      Hale-Bopp          C/1995 O1   "}, {70, "2000.0"}}),
                "",
                "Date            R.A. (2000.0) Decli.       Earth            Sun          Mag",
                "",
                Placed({{1, "1997. 3.22"}, {12, ra1}, {25, dec1}, {45, "1.31"}, {60, "0.94"}, {73, "-1.7"}}),
                Placed({{1, "1997. 3.29"}, {12, ra2}, {25, dec2}, {45, "1.34"}, {60, "0.93"}, {73, "-1.7"}}),
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "",  // rows 7 to 16
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "",  // rows 17 to 24
                "[ESC] =  stop calculations         [Break] = stop calculations temporarily ",
            }));
}

TEST_F(RunTest, TheWindowIsEmptiedAfterItsTwentiethLine) {
  struct Case {
    const char* iterations;
    int lines_left;  // positions on the window when the run ends
  };
  for (const Case c : {Case{"1", 1}, Case{"19", 19}, Case{"20", 0}, Case{"21", 1}, Case{"45", 5}}) {
    SCOPED_TRACE(c.iterations);
    KeyScript keys{Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, "k", c.iterations, Key::Enter, Key::Esc};
    CurrentComet = HaleBopp();
    CurrentOrbit = OrbitSetupFrom(CurrentComet);
    EphemerisRequestDialog();
    RunEphemeris();
    const int count = std::stoi(c.iterations);
    EXPECT_EQ(PositionCount, count);
    for (int line = 1; line <= c.lines_left; ++line) {
      const EphemerisRow& row = TableRow(count - c.lines_left + line);
      EXPECT_EQ(At(1, 4 + line, "yyyy.mm.dd"), DateText(row.row_year, row.row_month, row.row_day));
    }
    EXPECT_EQ(Text(5 + c.lines_left), std::string(80, ' '));
  }
}

TEST_F(RunTest, WarningsTakeALineOfTheirOwn) {
  // The Moon's theory warns of dates before 1583, once for every position.
  CometRecord ellipse = HaleBopp();
  ellipse.eccentricity = 0.5;
  Prepare({Key::Down, Key::Down, "k", "1500", Key::Enter, Key::Down, Key::Down, Key::Down, "k", "2", Key::Enter},
          ellipse);
  KeyScript no_keys;
  RunEphemeris();
  EXPECT_TRUE(Shows(1, 5, "1500. 3. 1"));
  EXPECT_TRUE(Shows(1, 6, "WARNING PROGRAM NOT VALID PRIOR TO 1583 "));
  EXPECT_TRUE(Shows(1, 7, "1500. 3. 2"));
  EXPECT_TRUE(Shows(1, 8, "WARNING PROGRAM NOT VALID PRIOR TO 1583 "));
  EXPECT_EQ(PositionCount, 2);
}

TEST_F(RunTest, EscStopsAfterThePositionInProgress) {
  TableRow(200).row_year = 1234;
  TableRow(366).row_year = 1234;
  Prepare({});
  KeyScript keys{Idle{2}, "x", Idle{6}, Key::Esc};
  RunEphemeris();
  EXPECT_EQ(PositionCount, 10);
  EXPECT_EQ(TableRow(10).row_day, 10);
  EXPECT_NE(TableRow(10).earth_distance, 0);
  for (int index : {11, 200, 365}) {
    SCOPED_TRACE(index);
    const EphemerisRow& cleared = TableRow(index);
    EXPECT_EQ(cleared.row_year, 0);
    EXPECT_EQ(cleared.ra_hours + cleared.ra_minutes + cleared.dec_degrees + cleared.dec_minutes, 0);
    EXPECT_EQ(cleared.earth_distance + cleared.sun_distance + cleared.magnitude + cleared.apparent_motion, 0);
    EXPECT_EQ(cleared.moon_percent, TableRow(10).moon_percent);
    EXPECT_EQ(cleared.altitude, TableRow(10).altitude);
  }
  EXPECT_EQ(TableRow(366).row_year, 1234);
}

TEST_F(RunTest, DatesAndTimeColumnByMode) {
  const ObservingSite site = ConfiguredSite();
  const auto twilight_column = [&](bool morning) {
    return [&site, morning](int index, const EphemerisRow& row) {
      EXPECT_EQ(row.row_day, index);
      const TwilightLimits own =
          DarkSkyLimits(row.row_day, row.row_month, row.row_year, site, TwilightLimits{}, kAstronomicalTwilight);
      EXPECT_EQ(row.time_hours, morning ? own.morning_limit_hours : own.evening_limit_hours);
      EXPECT_EQ(row.time_minutes, morning ? own.morning_limit_minutes : own.evening_limit_minutes);
    };
  };
  struct Case {
    const char* what;
    std::vector<KeyStep> keys;  // after the step field was reached
    std::function<void(int index, const EphemerisRow& row)> check;
  };
  const std::vector<Case> cases = {
      {"U, one and a half days",
       {"k", "1.5", Key::Enter},
       [](int index, const EphemerisRow& row) {
         const int days[] = {1, 2, 4, 5, 7};
         EXPECT_EQ(row.row_day, days[index - 1]);
         EXPECT_EQ(row.time_hours + row.time_minutes, 0);
       }},
      {"T at 21:30",
       {Key::Down, "k", "T", "21", Key::Enter, "30", Key::Enter},
       [](int index, const EphemerisRow& row) {
         EXPECT_EQ(row.row_day, index);
         EXPECT_EQ(row.time_hours, 21);
         EXPECT_NEAR(row.time_minutes, 30, 1e-9);
       }},
      {"M, the limit of every row's date", {Key::Down, "k", "M"}, twilight_column(true)},
      {"E", {Key::Down, "k", "E"}, twilight_column(false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentComet = HaleBopp();
    CurrentOrbit = OrbitSetupFrom(CurrentComet);
    {
      KeyScript keys{Key::Down, Key::Down, Key::Down};
      for (const KeyStep& step : c.keys) keys.Add({step});
      for (const KeyStep& step : kIterationsField) keys.Add({step});
      keys.Add({"5", Key::Enter, Key::Esc});
      EphemerisRequestDialog();
    }
    KeyScript no_keys;
    RunEphemeris();
    ASSERT_EQ(PositionCount, 5);
    for (int index = 1; index <= 5; ++index) c.check(index, TableRow(index));
  }
  // M and E keep the time of day of the first date's limit for every position.
  const TwilightLimits first = DarkSkyLimits(1, 3, 1997, site, TwilightLimits{}, kAstronomicalTwilight);
  const CometPosition fifth = CometPositionAt(
      CurrentOrbit, CenturiesFromMjd(MjdFromDate(5, 3, 1997, first.evening_limit_ut)), 0, [](std::string_view) {});
  EXPECT_NEAR(TableRow(5).earth_distance, fifth.earth_distance, 1e-9);
}

TEST(EphemerisStepper, BrightNightsTakeTheSunsLowestPointAndSaySoOnce) {
  // Berlin, 10 to 24 May 1997: astronomical night ends after the 16th.
  const ObservingSite site{52.52, -13.4, -1};
  std::vector<std::string> lines;
  const auto collect = [&lines](std::string_view text) { lines.emplace_back(text); };
  TwilightLimits twilight;
  const EphemerisRequest request = MakeEphemerisRequest({10, 5, 1997, 1, 15, 'E', 0, 0}, site, twilight);
  EphemerisStepper stepper = StartEphemeris(OrbitSetupFrom(HaleBopp()), request, site, twilight);
  for (int k = 0; k < request.iterations; ++k) {
    const EphemerisPoint point = ComputePoint(stepper, collect);
    const EphemerisRow& row = CompleteRow(stepper, point, collect);
    const CalendarDate& date = point.date;
    const DarkSkyNight night =
        NightOfDate(date.day, date.month, date.year, site, TwilightLimits{}, kAstronomicalTwilight);
    const double expected = night.dark ? night.limits.evening_limit_hours : night.lowest_sun.hours;
    EXPECT_EQ(row.time_hours, expected) << date.day;
    if (!night.dark) {
      EXPECT_GE(row.time_hours, 23) << date.day;  // local midnight, not 0:00
    }
  }
  EXPECT_EQ(lines,
            std::vector<std::string>{"No astronomical night from 1997. 5.17: the time is the Sun's lowest point"});
}

TEST(EphemerisStepper, APolarNightIsDarkAllDayAndSaidSo) {
  // 70 deg south with the Sun below the horizon for the limits: from late
  // May it does not rise. A run into the polar night keeps the last
  // limits; one that starts in it has none, and takes the Sun's lowest point.
  const ObservingSite site{-70, -12, 0};
  struct Case {
    std::int16_t day, month;
    std::string said;
  };
  const Case cases[] = {
      {10, 5, "Dark all day from 2024. 5.20 (0-degree twilight): the time is that of the last limits"},
      {21, 6, "Dark all day from 2024. 6.21 (0-degree twilight): the time is the Sun's lowest point"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    const auto collect = [&lines](std::string_view text) { lines.emplace_back(text); };
    TwilightLimits twilight;
    const EphemerisRequest request = MakeEphemerisRequest({c.day, c.month, 2024, 5, 6, 'E', 0, 0, 0}, site, twilight);
    EXPECT_EQ(request.twilight_depth, 0);
    EphemerisStepper stepper = StartEphemeris(OrbitSetupFrom(HaleBopp()), request, site, twilight);
    double last_time = -1;
    for (int k = 0; k < request.iterations; ++k) {
      const EphemerisRow& row = CompleteRow(stepper, ComputePoint(stepper, collect), collect);
      last_time = row.time_hours + row.time_minutes / 60;
    }
    EXPECT_EQ(lines, std::vector<std::string>{c.said});
    if (c.month == 6) {
      EXPECT_NEAR(request.request_time, 23.2, 0.2);  // local midnight at 12 deg east
      EXPECT_NEAR(last_time, 23.2, 0.2);
    } else {
      EXPECT_LT(last_time, 14);  // the last sunset's
    }
  }
}

// P/1894 F1 (Denning) of the MPC's list of 2024-09-07, whose motion turns
// through north in the first days of December 2024.
CometRecord Denning() {
  return std::get<CometRecord>(CometFromMpcLine(
      "    PI94F010  2025 12  4.4537  1.561010  0.646932  109.4530   20.6113    4.0270  20240907  15.5  4.0  "
      "P/1894 F1 (Denning)                                      MPEC 2024-Q14"));
}

// The first row's motion is that from the position one step before it,
// computed as every position is: the row of a run started a step earlier
// (to the last digits at 0 h UT; at the evening limit, which that run takes
// on its own first date, to the minutes by which the limit moves), close to
// the second row's by as much as the motion changes from row to row, and
// its angle, as every row's, within 0 to 360.
TEST(EphemerisStepper, TheFirstRowsMotionIsThatFromTheStepBefore) {
  struct Case {
    CometRecord comet;
    std::int16_t day, month, year;
    double step;
    char mode;
    double motion, angle;  // how near to the earlier run's
  };
  const Case cases[] = {{HaleBopp(), 1, 3, 1997, 1, 'U', 1e-6, 1e-6},
                        {HaleBopp(), 1, 3, 1997, 7, 'U', 1e-6, 1e-6},
                        {HaleBopp(), 1, 3, 1997, 2, 'E', 0.2, 0.05},
                        {Denning(), 30, 11, 2024, 1, 'U', 1e-6, 1e-6}};
  const ObservingSite site{50, 10, 0};
  const auto ignore = [](std::string_view) {};
  const auto rows_of = [&](const Case& c, int days_earlier, int count) {
    const CalendarDate first = DateFromMjd(MjdFromDate(c.day, c.month, c.year, 0) - days_earlier);
    TwilightLimits twilight;
    const EphemerisRequest request = MakeEphemerisRequest(
        {first.day, first.month, first.year, c.step, static_cast<std::int16_t>(count), c.mode, 0, 0}, site, twilight);
    EphemerisStepper stepper = StartEphemeris(OrbitSetupFrom(c.comet), request, site, twilight);
    std::vector<EphemerisRow> rows;
    for (int k = 0; k < count; ++k) rows.push_back(CompleteRow(stepper, ComputePoint(stepper, ignore), ignore));
    return rows;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.comet.provisional_designation.str() << " step " << c.step << c.mode);
    const std::vector<EphemerisRow> rows = rows_of(c, 0, 4);
    const std::vector<EphemerisRow> earlier = rows_of(c, static_cast<int>(c.step), 5);
    EXPECT_NEAR(rows[0].apparent_motion, earlier[1].apparent_motion, c.motion);
    EXPECT_NEAR(rows[0].position_angle, earlier[1].position_angle, c.angle);
    const double change = std::abs(rows[2].apparent_motion - rows[1].apparent_motion);
    EXPECT_LE(std::abs(rows[1].apparent_motion - rows[0].apparent_motion), 1.5 * change + 0.05);
    for (const EphemerisRow& row : rows) {
      EXPECT_GE(row.position_angle, 0);
      EXPECT_LT(row.position_angle, 360);
    }
  }
  // Denning's direction of motion turns through north: the first row's
  // angle is that of its own motion, north-west, no longer 681 deg.
  EXPECT_NEAR(rows_of(cases[3], 0, 4)[0].position_angle, 319.7, 0.1);
}

TEST(EphemerisStepper, TheAltitudeOfALimitOutsideTheUtDayIsThatOfThePosition) {
  // West of Greenwich the evening limit falls after 0 h UT and is counted on
  // from 24 h; east of it the morning limit falls before 0 h UT. The row
  // then holds the next (or the previous) UT date, and the altitude is that
  // of the position, not of a day later (or earlier).
  struct Case {
    ObservingSite site;
    char mode;
    int first_day;  // the UT date of the first position
  };
  const Case cases[] = {{{40, 105, 7}, 'E', 21}, {{35.7, -139.7, -9}, 'M', 19}};
  const auto ignore = [](std::string_view) {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TwilightLimits twilight;
    const EphemerisRequest request = MakeEphemerisRequest({20, 10, 2024, 1, 3, c.mode, 0, 0}, c.site, twilight);
    ASSERT_TRUE(request.request_time > 24 || request.request_time < 0) << request.request_time;
    EphemerisStepper stepper = StartEphemeris(OrbitSetupFrom(HaleBopp()), request, c.site, twilight);
    for (int k = 0; k < request.iterations; ++k) {
      const EphemerisPoint point = ComputePoint(stepper, ignore);
      const double altitude = CompleteRow(stepper, point, ignore).altitude;
      const CalendarDate& date = point.date;
      EXPECT_EQ(date.day, c.first_day + k);
      EXPECT_NEAR(
          altitude,
          HorizonAltitude(date.day, date.month, date.year, date.hour, point.position.ra, point.position.dec, c.site),
          1e-6);
    }
  }
}

TEST_F(RunTest, MemoryFullIfTheTableEverFilledUp) {
  Prepare({});
  CurrentRequest.iterations = 400;
  KeyScript keys{Idle{1000}, Key::Enter};
  RunEphemeris();
  EXPECT_EQ(PositionCount, 366);
  EXPECT_TRUE(Shows(20, 11, "    Memory full     "));
  EXPECT_TRUE(HasColours(20, 11, kYellow, kRed));
  EXPECT_TRUE(Shows(20, 13, "Please press [RETURN]"));
}

// Hale-Bopp as a damaged file may hold it: `count` copies of `bytes` written
// over its record from `offset` on.
CometRecord DamagedHaleBopp(std::size_t offset, const std::vector<std::uint8_t>& bytes, std::size_t count = 1) {
  CometRecordBytes record = EncodeCometRecord(HaleBopp());
  for (std::size_t at = offset; at < offset + count * bytes.size(); at += bytes.size())
    std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<long>(at));
  return DecodeCometRecord(record);
}

TEST_F(RunTest, DamagedRecordsGiveARunOfPositionsInsteadOfUndefinedBehaviour) {
  // 6-byte reals: the largest, positive and negative; 0; -1; 1.
  const std::vector<std::uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  const std::vector<std::uint8_t> minus_huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const std::vector<std::uint8_t> zero(6, 0);
  const std::vector<std::uint8_t> minus_one = {0x81, 0, 0, 0, 0, 0x80};
  const std::vector<std::uint8_t> one = {0x81, 0, 0, 0, 0, 0};
  struct Case {
    const char* what;
    CometRecord comet;
  };
  const Case cases[] = {
      {"every byte 0", DecodeCometRecord(CometRecordBytes{})},
      {"day huge", DamagedHaleBopp(292, huge)},
      {"day minus huge", DamagedHaleBopp(292, minus_huge)},
      {"month and year out of range", DamagedHaleBopp(298, {0xFF, 0x7F, 0x00, 0x80})},
      {"q 0", DamagedHaleBopp(250, zero)},
      {"q -1", DamagedHaleBopp(250, minus_one)},
      {"q huge", DamagedHaleBopp(250, huge)},
      {"e 0", DamagedHaleBopp(256, zero)},
      {"e 1", DamagedHaleBopp(256, one)},
      {"e huge", DamagedHaleBopp(256, huge)},
      {"e minus huge", DamagedHaleBopp(256, minus_huge)},
      {"angles huge", DamagedHaleBopp(262, huge, 3)},
      {"equinox huge", DamagedHaleBopp(244, huge)},
      {"M0 and N huge", DamagedHaleBopp(280, huge, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare({Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, "k", "3", Key::Enter}, c.comet);
    KeyScript no_keys;
    RunEphemeris();
    ASSERT_EQ(PositionCount, 3);
    for (int index = 1; index <= 3; ++index) {
      const EphemerisRow& row = TableRow(index);
      EXPECT_EQ(row.row_day, index);
      EXPECT_EQ(At(1, 4 + index, "1997. 3. 1"), DateText(1997, 3, index));
      EXPECT_TRUE(row.ra_hours >= 0 && row.ra_hours <= 24 && std::abs(row.dec_degrees) <= 90);
      EXPECT_TRUE(std::abs(row.ra_minutes) <= 59 && std::abs(row.dec_minutes) <= 59);
    }
  }
}

TEST(CometTitle, FirstWordAndDesignation) {
  struct Case {
    std::string name, designation, title;
  };
  const Case cases[] = {
      // Padded to 32 as the input stores it: the first word, its blank and the
      // last three characters of the name.
      {"Hale-Bopp" + std::string(23, ' '), "C/1995 O1   ", "Hale-Bopp          C/1995 O1   "},
      {"Tsuchinshan-ATLAS 2023 A3 extra1", "C/2023 A3   ", "Tsuchinshan-ATLAS ra1      C/202"},
      // As the comet search stores them, without blanks: kept whole.
      {"Hale-Bopp", "C/1995O1", "Hale-Bopp      C/1995O1"},
      {"C/2023A3(Tsuchinshan-ATLAS)abcd", "C/2023A3", "C/2023A3(Tsuchinshan-ATLAS)abcd "},
      // The first blank at place 29 or later: nothing is deleted.
      {std::string(29, 'x') + " ab", "D", std::string(29, 'x') + " ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EphemerisCometTitle(c.name, c.designation), c.title);
  }
}

TEST_F(RunTest, CalculateEphemerisFromThePickerToTheTable) {
  WriteElementsFile();
  {
    KeyScript keys{Key::Enter, Key::Enter};
    for (const KeyStep& step : kIterationsField) keys.Add({step});
    keys.Add({"3", Key::Enter, Key::Esc});
    CalculateEphemeris();
  }
  EXPECT_EQ(PositionCount, 3);
  EXPECT_TRUE(EphemerisReady);
  EXPECT_EQ(ephemeris_comet_title, "Hale-Bopp          C/1995 O1   ");

  // Answering No keeps the table of the earlier run.
  KeyScript keys{Key::Enter, Key::Right, Key::Enter};
  CalculateEphemeris();
  EXPECT_EQ(PositionCount, 3);
  EXPECT_EQ(TableRow(3).row_day, 3);
}

}  // namespace
