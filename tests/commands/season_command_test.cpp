// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-season over C/2020 F3 (NEOWISE) in the summer of 2020: each night
// as orbivex-tonight gives it, the values of the best moment, the nights
// without darkness and without a window, the refusals, and the picture.
#include "commands/season_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "astro/frames.h"
#include "astro/moon.h"
#include "commands/import_command.h"
#include "commands/tonight_command.h"
#include "ephemeris/elements_age.h"
#include "ephemeris/position.h"
#include "ephemeris/request.h"
#include "lightcurve_test.h"
#include "observations/observation_text.h"
#include "planning_test.h"
#include "support/light_curve_svg.h"

namespace {

// C/2020 F3 in the Minor Planet Center's list of 2024-09-07.
const std::string kNeowise =
    "    CK20F030  2020 07  4.4061  0.294606  0.999241   37.3860   61.0972  129.1538  20240907   7.5  5.2  C/2020 F3 "
    "(NEOWISE)                                      MPEC 2021-O56";

// The sites of the nights compared: 52 deg north, where July 2020 has
// nautical but no astronomical darkness; Cape Town; and 60 deg north, where
// the nights of June have no nautical darkness either.
const std::vector<std::string> kNorth = {"--lat",           "52", "--lon",      "-13.4",
                                         "--ut-correction", "-2", "--twilight", "nautical"};
const std::vector<std::string> kSouth = {"--lat",           "-33.9", "--lon",      "-18.4",
                                         "--ut-correction", "-2",    "--twilight", "nautical"};
const std::vector<std::string> kFarNorth = {"--lat",           "60", "--lon",      "-13.4",
                                            "--ut-correction", "-2", "--twilight", "nautical"};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The rows of a CSV text by the names of its header.
std::vector<std::map<std::string, std::string>> CsvRows(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  std::vector<std::map<std::string, std::string>> rows;
  if (lines.empty()) return rows;
  const std::vector<std::string> names = SplitCsv(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = SplitCsv(lines[i]);
    if (lines[i].ends_with(',')) fields.emplace_back();
    EXPECT_EQ(fields.size(), names.size()) << lines[i];
    std::map<std::string, std::string>& row = rows.emplace_back();
    for (std::size_t f = 0; f < names.size() && f < fields.size(); ++f) row[names[f]] = fields[f];
  }
  return rows;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// "2020-07-15 21:11" as an MJD.
double MjdOfText(const std::string& text) {
  return MjdFromDate(static_cast<std::int16_t>(std::stoi(text.substr(8, 2))),
                     static_cast<std::int16_t>(std::stoi(text.substr(5, 2))),
                     static_cast<std::int16_t>(std::stoi(text.substr(0, 4))),
                     std::stoi(text.substr(11, 2)) + std::stoi(text.substr(14, 2)) / 60.0);
}

std::string DateText(const std::string& first, int days) {
  const CalendarDate d = DateFromMjd(MjdOfText(first + " 00:00") + days);
  return IsoDate({d.day, d.month, d.year, 0});
}

class SeasonCommand : public PlanningTest {
 protected:
  SeasonCommand() {
    std::ofstream(dir.path() + "list.txt") << kNeowise << "\n";
    const Outcome imported = RunCommand(RunImportCommand, {"list.txt"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    RecordFile file(kCometRecordSize);
    EXPECT_TRUE(file.Open(dir.path() + "Komet.dat"));
    comet = ReadCometRecord(file, 0);
  }

  Outcome Season(const std::vector<std::string>& options, const std::string& from, int nights) {
    return RunCommand(RunSeasonCommand,
                      Joined({"--from", from, "--to", DateText(from, nights - 1)}, Joined(options, {"2020 F3"})));
  }

  CometRecord comet;
};

// The nights of the brief: the season's best moment, its altitude, the
// window and every other column they share are orbivex-tonight's for each
// night, to the digit, in the table and in the CSV. On these nights the
// comet is highest at the evening limit (or, without darkness, at the Sun's
// lowest point), where orbivex-tonight gives its magnitude, elongation and
// Moon, so that they agree too.
TEST_F(SeasonCommand, EachNightIsTonightsToTheDigit) {
  struct Case {
    std::vector<std::string> site;
    std::string from;
    std::string min_altitude;
  };
  const Case cases[] = {{kNorth, "2020-07-15", "10"}, {kSouth, "2020-07-30", "10"}, {kFarNorth, "2020-06-20", "-90"}};
  for (const Case& c : cases) {
    const std::vector<std::string> options = Joined(c.site, {"--min-altitude", c.min_altitude});
    SCOPED_TRACE(testing::PrintToString(options) + " from " + c.from);
    const Outcome csv = Season(Joined(options, {"--csv"}), c.from, 5);
    const Outcome table = Season(options, c.from, 5);
    ASSERT_EQ(csv.status, 0) << csv.err;
    ASSERT_EQ(table.status, 0) << table.err;
    const auto season = CsvRows(csv.out);
    const std::vector<std::string> table_lines = Lines(table.out);
    ASSERT_EQ(season.size(), 5u);
    ASSERT_EQ(table_lines.size(), 5u + 8u);
    for (std::size_t i = 0; i < season.size(); ++i) {
      const std::string date = DateText(c.from, static_cast<int>(i));
      SCOPED_TRACE(date);
      const std::vector<std::string> tonight_options = Joined({"--date", date, "--limit", "40"}, options);
      const Outcome tonight_csv = RunCommand(RunTonightCommand, Joined(tonight_options, {"--csv"}));
      const Outcome tonight_table = RunCommand(RunTonightCommand, tonight_options);
      ASSERT_EQ(tonight_csv.status, 0) << tonight_csv.err;
      const auto tonight = CsvRows(tonight_csv.out);
      ASSERT_EQ(tonight.size(), 1u) << tonight_csv.out;
      EXPECT_EQ(season[i].at("date"), date);
      std::size_t shared = 0;
      for (const auto& [name, value] : tonight[0])
        if (season[i].count(name) == 1) {
          ++shared;
          EXPECT_EQ(season[i].at(name), value) << name;
        }
      EXPECT_EQ(shared, 8u);
      EXPECT_NE(Lines(tonight_table.out).at(1).find(season[i].at("best_time_ut") + " UT"), std::string::npos)
          << Lines(tonight_table.out).at(1);

      // Night, best (date, time), altitude, from, until, hours, magnitude,
      // elongation, Moon: tonight's name, designation, magnitude, R.A.,
      // declination, elongation, best (date, time), altitude, from, until, Moon.
      const std::vector<std::string> row = Words(table_lines[6 + i]);
      const std::vector<std::string> listed = Words(Lines(tonight_table.out).back());
      ASSERT_GE(row.size(), 11u) << table_lines[6 + i];
      ASSERT_EQ(listed.size(), 15u) << Lines(tonight_table.out).back();
      const std::pair<std::size_t, std::size_t> columns[] = {{1, 9},  {2, 10}, {3, 11}, {4, 12},
                                                             {5, 13}, {7, 3},  {8, 8},  {9, 14}};
      for (const auto& [in_season, in_tonight] : columns)
        EXPECT_EQ(row[in_season], listed[in_tonight]) << table_lines[6 + i] << "\n" << Lines(tonight_table.out).back();
    }
  }
}

// On 2020-07-13 at 52 deg north the comet is highest at the morning limit:
// the season's magnitude, elongation and Moon are those of that moment, not
// of the evening limit, where orbivex-tonight gives them.
TEST_F(SeasonCommand, TheValuesAreThoseOfTheBestMoment) {
  const std::vector<std::string> options = Joined(kNorth, {"--csv"});
  const Outcome csv = Season(options, "2020-07-13", 1);
  ASSERT_EQ(csv.status, 0) << csv.err;
  const auto rows = CsvRows(csv.out);
  ASSERT_EQ(rows.size(), 1u);
  const auto& row = rows[0];
  const double best = MjdOfText(row.at("best_time_ut"));
  EXPECT_EQ(row.at("best_time_ut"), row.at("visible_until_ut"));
  EXPECT_GT(best - MjdFromDate(13, 7, 2020, 0), 1);  // after midnight UT

  const OrbitSetup orbit = OrbitSetupFrom(comet);
  const CometPosition at_best =
      CometPositionAt(orbit, CenturiesFromMjd(best), CenturiesFromEquinox(2000), [](std::string_view) {});
  const auto number = [&](const char* name) { return std::stod(row.at(name)); };
  // The best moment is printed to the minute.
  EXPECT_NEAR(number("magnitude"), at_best.magnitude, 0.005);
  EXPECT_NEAR(number("elongation_degrees"), at_best.elongation, 0.01);
  const CalendarDate instant = DateFromMjd(best);
  const MoonState moon = MoonCircumstances(instant.day, instant.month, instant.year, instant.hour,
                                           ObservingSite{52, -13.4, -2}, [](std::string_view) {});
  EXPECT_NEAR(number("moon_percent"), moon.moon_illuminated_percent, 0.02);
  // The Moon's place is of the equinox of date; the comet's of 2000.0.
  const double separation =
      ArcCosDeg(SinDeg(moon.declination) * SinDeg(at_best.dec) +
                CosDeg(moon.declination) * CosDeg(at_best.dec) * CosDeg(15 * (moon.right_ascension - at_best.ra)));
  EXPECT_NEAR(number("moon_distance_degrees"), separation, 0.5);
  EXPECT_NEAR(number("window_hours"),
              (MjdOfText(row.at("visible_until_ut")) - MjdOfText(row.at("visible_from_ut"))) * 24, 1.0 / 60);

  const auto tonight =
      CsvRows(RunCommand(RunTonightCommand, Joined({"--date", "2020-07-13", "--limit", "40"}, options)).out);
  ASSERT_EQ(tonight.size(), 1u);
  EXPECT_EQ(tonight[0].at("best_time_ut"), row.at("best_time_ut"));
  EXPECT_GT(std::fabs(std::stod(tonight[0].at("elongation_degrees")) - at_best.elongation), 0.1);
}

// The last line names the first, the last and the longest window; a comet
// that never stands high enough gets its table all the same, and says so.
// The nights without darkness and the days dark throughout say what they
// are.
TEST_F(SeasonCommand, TheWindowsAreSaidAndNightsWithoutOneStillHaveTheirRows) {
  struct Case {
    std::vector<std::string> options;
    std::string from;
    std::string remark, darkness;  // of every row
    bool windows;
  };
  const Case cases[] = {
      {Joined(kNorth, {"--min-altitude", "15"}), "2020-07-10", "", "dark", true},
      {Joined(kFarNorth, {"--min-altitude", "10"}), "2020-06-20", "no darkness", "none", false},
      {{"--lat", "-70", "--lon", "-12", "--ut-correction", "0", "--twilight", "0"},
       "2020-06-20",
       "dark all day",
       "all day",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    const Outcome table = Season(c.options, c.from, 14);
    const Outcome csv = Season(Joined(c.options, {"--csv"}), c.from, 14);
    ASSERT_EQ(table.status, 0) << table.err;
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = CsvRows(csv.out);
    ASSERT_EQ(rows.size(), 14u);
    const std::vector<std::string> lines = Lines(table.out);
    ASSERT_EQ(lines.size(), 14u + 8u);
    EXPECT_EQ(lines[5], "Night       Best (UT)         Alt.  From   Until  Hours  Mag. Elong.  Moon Dist.");
    std::size_t first = rows.size(), last = 0, longest = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string& row = lines[6 + i];
      EXPECT_EQ(rows[i].at("darkness"), c.darkness);
      EXPECT_EQ(row.size(), lines[5].size() + (c.remark.empty() ? 0 : 2 + c.remark.size())) << row;
      EXPECT_TRUE(row.ends_with(c.remark)) << row;
      const bool window = !rows[i].at("visible_from_ut").empty();
      EXPECT_EQ(rows[i].at("visible_until_ut").empty(), !window);
      EXPECT_EQ(row.substr(34, 14) == std::string(14, ' '), !window) << row;
      if (!window) {
        EXPECT_EQ(rows[i].at("window_hours"), "0.0000");
        continue;
      }
      first = std::min(first, i);
      last = i;
      if (std::stod(rows[i].at("window_hours")) > std::stod(rows[longest].at("window_hours"))) longest = i;
    }
    EXPECT_EQ(lines[lines.size() - 2], "");
    const std::string said = c.windows
                                 ? "Window at least 15.0 deg high: first night " + rows[first].at("date") + ", last " +
                                       rows[last].at("date") + "; the longest " + rows[longest].at("date") + ", " +
                                       FormatReal(std::stod(rows[longest].at("window_hours")), 0, 1) + " h"
                                 : "No window: NEOWISE (C/2020 F3) is never at least 10.0 deg high in the dark "
                                   "hours of " +
                                       std::string(c.remark == "no darkness" ? "nautical" : "0-degree") +
                                       " twilight in these 14 nights";
    EXPECT_EQ(first < rows.size(), c.windows);
    EXPECT_EQ(lines.back(), said);
    // Moved back from 2024 under the planets, the positions need no note.
    EXPECT_EQ(csv.err, "orbivex-season: " + said + "\n");
  }
}

TEST_F(SeasonCommand, TheSpanIsFromTodayFor120NightsAndAtMostTwoYears) {
  FixedDate today(DosDate{2024, 10, 20, 0});
  // "first to last, N nights".
  const auto nights = [](const std::vector<std::string>& arguments) {
    const auto rows = CsvRows(RunCommand(RunSeasonCommand, arguments).out);
    if (rows.empty()) return std::string("none");
    return rows.front().at("date") + " to " + rows.back().at("date") + ", " + std::to_string(rows.size());
  };
  EXPECT_EQ(nights({"--csv", "F3"}), "2024-10-20 to 2025-02-16, 120");
  EXPECT_EQ(nights({"--csv", "--from", "2020-07-01", "F3"}), "2020-07-01 to 2020-10-28, 120");
  EXPECT_EQ(nights({"--csv", "--to", "2024-10-20", "F3"}), "2024-10-20 to 2024-10-20, 1");
  EXPECT_EQ(nights({"--csv", "--from", "2024-02-29", "--to", "2026-03-01", "F3"}), "2024-02-29 to 2026-03-01, 732");
}

// The Moon's warning for the years before 1583 comes for every night: it is
// said once.
TEST_F(SeasonCommand, AWarningOfTheComputationIsSaidOnce) {
  const Outcome run = RunCommand(RunSeasonCommand, {"--csv", "--from", "1500-01-01", "--to", "1500-01-10", "F3"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(CsvRows(run.out).size(), 10u);
  const std::string warning = "orbivex-season: WARNING PROGRAM NOT VALID PRIOR TO 1583\n";
  const std::size_t at = run.err.find(warning);
  ASSERT_NE(at, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(warning, at + 1), std::string::npos) << run.err;
}

TEST_F(SeasonCommand, AWrongCommandLineOrFileIsRefused) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {{"--from", "2020-07-02", "--to", "2020-07-01", "F3"},
       2,
       "--to 2020-07-01 is before --from 2020-07-02: no night is in between"},
      {{"--from", "2024-02-29", "--to", "2026-03-02", "F3"},
       2,
       "--to 2026-03-02 is more than two years after --from 2024-02-29: plan at most two years at a time"},
      {{"--to", "2020-07-01", "F3"}, 2, "is before --from"},
      {{"--from", "2020-02-30", "F3"}, 2, "--from"},
      {{"--min-altitude", "91", "F3"}, 2, "--min-altitude"},
      {{"--twilight", "dusk", "F3"}, 2, "--twilight"},
      {{"--svg", "season.png", "F3"}, 2, "--svg: \"season.png\" is no name of an SVG file"},
      {{"--from", "2020-07-01"}, 2, "which comet? COMET is missing"},
      {{"F3", "A3"}, 2, "A3"},
      {{"--frm", "2020-07-01", "F3"}, 2, "--frm"},
      {{"Halley"}, 1, "no comet in Komet.dat has \"Halley\""},
      {{"--file", "Other", "F3"}, 1, "no elements file Other.dat here"},
      {{"--svg", "season.svg", "--observations", "Other", "F3"}, 1, "no observations file Other.dat here"},
      {{"--svg", "nowhere/season.svg", "F3"}, 1, "cannot write nowhere/season.svg"},
  };
  FixedDate today(DosDate{2020, 7, 15, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Outcome run = RunCommand(RunSeasonCommand, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
  EXPECT_FALSE(FileNameExists(dir.path() + "season.svg"));
}

// The picture of --svg: the window of each night that has one, and the
// observer's estimates of these nights over the law, those brighter than it
// above it; without an observations file, the law alone.
TEST_F(SeasonCommand, ThePictureDrawsTheWindowsAndTheEstimatesOverTheLaw) {
  const OrbitSetup orbit = OrbitSetupFrom(comet);
  std::vector<ObservationRecord> observations;
  // From the night before the season to the one after it; a magnitude
  // brighter than the law by 0.8 and one fainter by 0.8 on each of its nights.
  for (int day = 9; day <= 21; ++day) {
    const double mjd = MjdFromDate(static_cast<std::int16_t>(day), 7, 2020, 20.5);
    const double law =
        CometPositionAt(orbit, CenturiesFromMjd(mjd), CenturiesFromEquinox(2000), [](std::string_view) {}).magnitude;
    for (const double off : {-0.8, 0.8})
      observations.push_back(Observation("NEOWISE", mjd, Magnitude(law + off), "C/2020 F3"));
  }
  SortNewestFirst(observations);

  for (const bool estimates : {true, false}) {
    SCOPED_TRACE(estimates ? "with Vds.dat" : "without");
    if (estimates) WriteObservationsFile(dir.path() + "Vds.dat", observations);
    if (!estimates) std::remove((dir.path() + "Vds.dat").c_str());
    const Outcome csv = Season(Joined(kNorth, {"--csv", "--svg", "season.svg"}), "2020-07-10", 11);
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.err.find("no observations file Vds.dat here: the picture shows no estimates\n") != std::string::npos,
              !estimates)
        << csv.err;
    const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + "season.svg");
    const std::unique_ptr<XmlElement> svg = ParsedSvg(std::string(bytes.begin(), bytes.end()));
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->children.front()->text, "Season of NEOWISE (C/2020 F3)");

    std::size_t windows = 0;
    for (const auto& row : CsvRows(csv.out)) windows += !row.at("visible_from_ut").empty();
    EXPECT_GT(windows, 5u);
    EXPECT_EQ(GroupOfClass(*svg, "window").children.size(), windows);

    // The law's points, one a night, left to right.
    const XmlElement* law = nullptr;
    for (const XmlElement* line : svg->All("polyline"))
      if (line->Attribute("class") == "law") law = line;
    ASSERT_NE(law, nullptr);
    std::vector<std::pair<double, double>> points;
    std::istringstream in(law->Attribute("points"));
    for (std::string point; in >> point;)
      points.emplace_back(std::stod(point.substr(0, point.find(','))), std::stod(point.substr(point.find(',') + 1)));
    ASSERT_EQ(points.size(), 11u);
    const auto law_at = [&](double x) {
      std::size_t i = 1;
      while (i + 1 < points.size() && points[i].first < x) ++i;
      const auto [x0, y0] = points[i - 1];
      const auto [x1, y1] = points[i];
      return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    };
    const std::vector<DrawnMark> marks = MarksOf(*svg, "observations");
    EXPECT_EQ(marks.size(), estimates ? 2u * 11 : 0u);
    for (const DrawnMark& m : marks) {
      const double brighter = std::stod(m.tip.substr(m.tip.find("UT: ") + 4)) -
                              CometPositionAt(orbit, CenturiesFromMjd(MjdOfText(m.tip.substr(0, 16))),
                                              CenturiesFromEquinox(2000), [](std::string_view) {})
                                  .magnitude;
      EXPECT_NEAR(std::fabs(brighter), 0.8, 0.01) << m.tip;
      EXPECT_EQ(m.y < law_at(m.x), brighter < 0) << m.tip;
    }
  }
}

}  // namespace
