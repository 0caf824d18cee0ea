// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/tonight_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "ephemeris/request.h"
#include "planning_test.h"
#include "platform/pascal_text.h"
#include "platform/real48.h"
#include "support/close_approach.h"

namespace {

class TonightCommand : public PlanningTest {
 protected:
  TonightCommand() {
    std::vector<CometRecord> comets;
    for (const CommandReference& r : reference) {
      if (r.kind == "evening") {
        comets.push_back(r.comet);
        evening[r.comet.provisional_designation.str()] = &r;
      } else if (r.kind == "morning") {
        morning[r.comet.provisional_designation.str()] = &r;
        night = r.date;
        site = r.site;
      }
    }
    WriteElementsFile(dir.path() + "Komet.dat", comets);
    WriteConfiguration(dir.path() + "Orbivex.cfg", "Komet", site);
  }

  // The designations the reference says are to be listed, brightest first.
  std::vector<std::string> Expected(double limit, double min_altitude) const {
    std::vector<const CommandReference*> listed;
    for (const auto& [designation, e] : evening) {
      const CommandReference* m = morning.at(designation);
      const bool has_law = e->comet.magnitude_m0 != 0 || e->comet.magnitude_n != 0;
      const auto worth_it = [&](const CommandReference* r) {
        return r->magnitude <= limit && r->altitude >= min_altitude;
      };
      if (has_law && (worth_it(e) || worth_it(m))) listed.push_back(e);
    }
    std::sort(listed.begin(), listed.end(), [](auto a, auto b) { return a->magnitude < b->magnitude; });
    std::vector<std::string> designations;
    for (const CommandReference* r : listed) designations.push_back(r->comet.provisional_designation.str());
    return designations;
  }

  std::map<std::string, const CommandReference*> evening, morning;  // by padded designation
  std::string night;
  ObservingSite site{};
};

TEST_F(TonightCommand, ListsExactlyTheCometsBrightAndHighEnough) {
  struct Case {
    std::vector<std::string> options;
    double limit, min_altitude;
  };
  const Case cases[] = {
      {{}, 12, 10},
      {{"--limit", "9.5", "--min-altitude=30"}, 9.5, 30},
      {{"--limit", "40", "--min-altitude", "-90"}, 40, -90},
  };
  FixedDate today(DosDate{2024, 10, 20, 0});
  ASSERT_EQ(night, "2024-10-20");
  // Comets on either side of both limits, and one without magnitude law.
  ASSERT_EQ(Expected(12, 10).size(), 5u);
  ASSERT_EQ(Expected(40, -90).size(), evening.size() - 1);
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.options;
    arguments.push_back("--csv");
    SCOPED_TRACE(testing::PrintToString(arguments));
    const Outcome run = RunCommand(RunTonightCommand, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0],
              "name,designation,magnitude,ra_hours,dec_degrees,elongation_degrees,altitude_evening_degrees,"
              "altitude_morning_degrees,moon_percent,best_time_ut,best_altitude_degrees,visible_from_ut,"
              "visible_until_ut,twilight_degrees");
    std::vector<std::string> listed;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      const std::vector<std::string> f = SplitCsv(lines[i]);
      ASSERT_EQ(f.size(), 14u);
      EXPECT_EQ(f[13], "18");
      const std::string designation = PadDesignation(f[1]);
      listed.push_back(designation);
      ASSERT_EQ(evening.count(designation), 1u);
      const CommandReference& e = *evening.at(designation);
      EXPECT_EQ(f[0], std::string(e.comet.comet_name.view().substr(0, f[0].size())));
      const auto number = [&](std::size_t at) { return std::stod(f[at]); };
      // log10 e taken as 0.434 costs 0.07 % of the distance terms, 0.01 for Halley.
      EXPECT_NEAR(number(2), e.magnitude, 0.02);
      // The limits are found to a minute of time, the altitude from the
      // position of 2000.0.
      EXPECT_LT(std::fabs(RaArcseconds(number(3) * 15, e.ra_degrees, e.dec_degrees)), 30);
      EXPECT_LT(std::fabs(number(4) - e.dec_degrees) * 3600, 30);
      EXPECT_NEAR(number(5), e.elongation, 0.05);
      EXPECT_NEAR(number(6), e.altitude, 0.75);
      EXPECT_NEAR(number(7), morning.at(designation)->altitude, 0.75);
      EXPECT_GE(number(8), 0);
      EXPECT_LE(number(8), 100);
    }
    EXPECT_EQ(listed, Expected(c.limit, c.min_altitude));
  }
}

TEST_F(TonightCommand, TableSaysTheNightTheLimitsAndWhatWasLeftOut) {
  const Outcome table = RunCommand(RunTonightCommand, {"--date", night});
  const Outcome csv = RunCommand(RunTonightCommand, {"--date", night, "--csv"});
  ASSERT_EQ(table.status, 0) << table.err;
  const std::vector<std::string> lines = Lines(table.out);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Night of 2024-10-20 at latitude 52.52, longitude -13.40 (positive to the west)");
  EXPECT_TRUE(lines[1].starts_with("Evening limit 2024-10-20 17:5")) << lines[1];
  EXPECT_NE(lines[1].find("morning limit 2024-10-21 03:4"), std::string::npos) << lines[1];
  EXPECT_TRUE(lines[1].ends_with(" UT of astronomical twilight")) << lines[1];
  EXPECT_EQ(lines[2], "Komet.dat: magnitude 12.0 or brighter, at least 10.0 deg high in the dark hours");
  EXPECT_EQ(lines[3], "Magnitude, R.A., Decl. (2000.0), elongation and Moon at the evening limit");
  EXPECT_NE(table.out.find("(1 comet without magnitude parameters left out)\n"), std::string::npos);
  // The same comets in the same order as the CSV, under a header whose
  // columns the rows fill.
  const std::size_t header = 6;
  EXPECT_EQ(lines[header - 1], "");
  EXPECT_EQ(
      lines[header],
      "Name                   Designation  Mag.  R.A.     Decl. Elong.  Best (UT)         Alt.  From   Until Moon");
  const std::vector<std::string> csv_lines = Lines(csv.out);
  ASSERT_EQ(lines.size() - header, csv_lines.size());
  for (std::size_t i = 1; i < csv_lines.size(); ++i) {
    const std::string& row = lines[header + i];
    EXPECT_EQ(row.size(), lines[header].size()) << row;
    EXPECT_EQ(row.substr(0, 23), PadRight(SplitCsv(csv_lines[i])[0], 23));
    EXPECT_EQ(row.substr(23, 12), PadRight(SplitCsv(csv_lines[i])[1], 12));
    EXPECT_EQ(row.back(), '%');
  }
  EXPECT_EQ(lines[header + 1].substr(35, 22), "  5.0  16 33.3  +02 31") << lines[header + 1];
}

TEST_F(TonightCommand, ANightWithoutDarknessUsesTheSunsLowestPoint) {
  const Outcome table = RunCommand(RunTonightCommand, {"--date", "2024-06-21", "--lat", "60", "--min-altitude", "-90"});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_TRUE(
      table.out.starts_with("No astronomical darkness in the night of 2024-06-21 at latitude 60.00, "
                            "longitude -13.40 (positive to the west)\n"
                            "The Sun's lowest point, 2024-06-21 "))
      << table.out;
  EXPECT_NE(table.out.find("elongation and Moon at the Sun's lowest point\n"), std::string::npos);

  const Outcome csv = RunCommand(
      RunTonightCommand, {"--date", "2024-06-21", "--lat", "60", "--limit", "40", "--min-altitude", "-90", "--csv"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_NE(csv.err.find("No astronomical darkness in the night of 2024-06-21"), std::string::npos) << csv.err;
  const std::vector<std::string> lines = Lines(csv.out);
  ASSERT_EQ(lines.size(), 1 + Expected(40, -90).size());
  EXPECT_TRUE(lines[0].starts_with("name,designation,"));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = SplitCsv(lines[i]);
    EXPECT_EQ(f[6], f[7]) << "one instant for both limits: " << lines[i];
  }
}

// The polar night at 70 deg south: the Sun below the horizon from noon to
// noon. The comets are followed through the whole day, and the heading and
// the note of --csv say so.
TEST_F(TonightCommand, ADayDarkThroughoutIsFollowedFromNoonToNoon) {
  const std::vector<std::string> polar = {"--date",          "2024-06-21", "--lat",      "-70", "--lon",   "-12",
                                          "--ut-correction", "0",          "--twilight", "0",   "--limit", "40",
                                          "--min-altitude",  "-90"};
  const Outcome table = RunCommand(RunTonightCommand, polar);
  ASSERT_EQ(table.status, 0) << table.err;
  const std::vector<std::string> lines = Lines(table.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Dark all day on 2024-06-21 at latitude -70.00, longitude -12.00 (positive to the west)");
  EXPECT_EQ(lines[1],
            "The Sun stays below the limit of 0-degree twilight from noon, 2024-06-21 12:00 UT, to noon, "
            "2024-06-22 12:00 UT");
  EXPECT_EQ(lines[3], "Magnitude, R.A., Decl. (2000.0), elongation and Moon at the start of the dark hours");

  std::vector<std::string> arguments = polar;
  arguments.push_back("--csv");
  const Outcome csv = RunCommand(RunTonightCommand, arguments);
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_NE(csv.err.find("Dark all day on 2024-06-21 at latitude -70.00"), std::string::npos) << csv.err;
  const std::vector<std::string> rows = Lines(csv.out);
  ASSERT_EQ(rows.size(), 1 + Expected(40, -90).size());
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> f = SplitCsv(rows[i]);
    EXPECT_EQ(f[11], "2024-06-21 12:00") << rows[i];
    EXPECT_EQ(f[12], "2024-06-22 12:00") << rows[i];
    EXPECT_EQ(f[13], "0");
  }
}

TEST_F(TonightCommand, HelpNamesEveryOptionAndTheInstant) {
  const Outcome run = RunCommand(RunTonightCommand, {"-h"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("Usage: orbivex-tonight [OPTION]...\n"));
  for (const char* text : {"--date", "--limit", "--min-altitude", "--lat", "--lon", "--ut-correction", "--file",
                           "--csv", "--help", "default 12", "default 10", "at the evening limit", "Examples:",
                           "Exit status", "altitude_evening_degrees,altitude_morning_degrees,moon_percent"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

// A comet that passes close to the Earth brightens by most of a magnitude in
// one night: fainter than the limit in the evening, it is listed when it is
// bright enough at its best moment, and only then.
TEST_F(PlanningTest, TonightJudgesAFastCometNearTheLimitOverTheWholeNight) {
  const CometRecord comet = CometPassingTheEarth(MjdFromDate(21, 10, 2024, 4), 0.01);
  WriteElementsFile(dir.path() + "Komet.dat", {comet});
  const auto run = [](const std::string& limit) {
    return RunCommand(RunTonightCommand, {"--date", "2024-10-20", "--lat", "50", "--lon", "-10", "--limit", limit,
                                          "--min-altitude", "-90", "--csv"});
  };
  const Outcome all = run("40");
  ASSERT_EQ(all.status, 0) << all.err;
  ASSERT_EQ(Lines(all.out).size(), 2u) << all.out;
  const std::vector<std::string> row = SplitCsv(Lines(all.out)[1]);
  const double evening = std::stod(row[2]);
  const std::string best = row[9];  // "2024-10-21 00:12"
  const double best_mjd = MjdFromDate(static_cast<std::int16_t>(std::stoi(best.substr(8, 2))), 10, 2024,
                                      std::stoi(best.substr(11, 2)) + std::stoi(best.substr(14, 2)) / 60.0);
  const double at_best = CometPositionAt(OrbitSetupFrom(comet), CenturiesFromMjd(best_mjd), CenturiesFromEquinox(2000),
                                         [](std::string_view) {})
                             .magnitude;
  ASSERT_GT(evening - at_best, 0.4);
  EXPECT_EQ(Lines(run(FormatReal((evening + at_best) / 2, 0, 2)).out).size(), 2u);
  EXPECT_EQ(Lines(run(FormatReal(at_best - 0.2, 0, 2)).out).size(), 1u);
}

// The nights of make_reference.py --night, each comet followed minute by
// minute through the dark hours by its own two-body computation: the best
// moment and the hours above the least altitude agree to a few minutes and
// a tenth of a degree, a comet high only in the middle of the night is
// listed, and one that never reaches the least altitude is not; so at 50
// deg north and at 33.9 deg south. C/2020 F3, on a date without
// astronomical darkness at 52 deg north, has a real window in the nautical
// one, and its best altitude agrees with its true one to half a degree
// (the program's is that of the position of 2000.0).
TEST_F(PlanningTest, TonightFindsTheBestMomentOfTheWholeNight) {
  struct Searched {
    std::string designation;
    bool listed;
    double best_mjd, best_altitude, from_mjd, until_mjd;
  };
  struct Night {
    std::vector<std::string> options;  // the site, the date, the twilight
    double evening, morning;
    double tolerance;  // degrees: the program's model of the altitude, or the true one
    std::vector<CometRecord> comets;
    std::vector<Searched> expected;
  };
  std::ifstream in(COMMAND_FIXTURES "/reference_night.csv");
  std::vector<Night> nights;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = SplitCsv(line);
    if (f[0] == "night") {
      ASSERT_EQ(f.size(), 10u) << line;
      nights.push_back({{"--lat", f[1], "--lon", f[2], "--ut-correction", f[3], "--min-altitude", f[4], "--date", f[7],
                         "--twilight", f[8]},
                        std::stod(f[5]),
                        std::stod(f[6]),
                        f[9] == "program" ? 0.1 : 0.5,
                        {},
                        {}});
      continue;
    }
    ASSERT_EQ(f.size(), 15u) << line;
    ASSERT_FALSE(nights.empty());
    CometRecord c;
    c.comet_name = PadCometName(f[0]);
    c.provisional_designation = PadDesignation(f[1]);
    c.equinox = 2000;
    c.perihelion_year = static_cast<std::int16_t>(std::stoi(f[2]));
    c.perihelion_month = static_cast<std::int16_t>(std::stoi(f[3]));
    c.perihelion_day = Real48Round(std::stod(f[4]));
    c.perihelion_distance = Real48Round(std::stod(f[5]));
    c.eccentricity = Real48Round(std::stod(f[6]));
    c.arg_perihelion = Real48Round(std::stod(f[7]));
    c.ascending_node = Real48Round(std::stod(f[8]));
    c.inclination = Real48Round(std::stod(f[9]));
    c.magnitude_n = 4;  // some 8 mag at 3 AU from the Earth
    nights.back().comets.push_back(c);
    nights.back().expected.push_back(
        {f[1], f[10] == "1", std::stod(f[11]), std::stod(f[12]), std::stod(f[13]), std::stod(f[14])});
  }
  ASSERT_EQ(nights.size(), 3u);

  const auto minutes_of = [](const std::string& text) {  // "2027-03-30 23:20" as an MJD
    return MjdFromDate(static_cast<std::int16_t>(std::stoi(text.substr(8, 2))),
                       static_cast<std::int16_t>(std::stoi(text.substr(5, 2))),
                       static_cast<std::int16_t>(std::stoi(text.substr(0, 4))),
                       std::stoi(text.substr(11, 2)) + std::stoi(text.substr(14, 2)) / 60.0);
  };
  constexpr double kMinutes = 3.0 / 1440;  // the twilight limits are found to a minute
  std::map<std::string, std::vector<std::string>> rows;
  for (const Night& night : nights) {
    SCOPED_TRACE(testing::PrintToString(night.options));
    WriteElementsFile(dir.path() + "Komet.dat", night.comets);
    std::vector<std::string> arguments = night.options;
    arguments.push_back("--csv");
    const Outcome run = RunCommand(RunTonightCommand, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& line : Lines(run.out)) rows[PadDesignation(SplitCsv(line)[1])] = SplitCsv(line);
    for (const Searched& e : night.expected) {
      SCOPED_TRACE(e.designation);
      ASSERT_EQ(rows.count(PadDesignation(e.designation)), e.listed ? 1u : 0u);
      if (!e.listed) continue;
      const std::vector<std::string>& f = rows.at(PadDesignation(e.designation));
      EXPECT_NEAR(minutes_of(f[9]), e.best_mjd, kMinutes);
      EXPECT_NEAR(std::stod(f[10]), e.best_altitude, night.tolerance);
      EXPECT_NEAR(minutes_of(f[11]), e.from_mjd, kMinutes);
      EXPECT_NEAR(minutes_of(f[12]), e.until_mjd, kMinutes);
      EXPECT_EQ(f[13], night.options.back());
    }
    // Below the least altitude at both limits, and listed all the same.
    if (night.comets.size() < 4) continue;
    const std::vector<std::string>& midnight = rows.at(PadDesignation(night.expected.front().designation));
    EXPECT_LT(std::stod(midnight[6]), 10);
    EXPECT_LT(std::stod(midnight[7]), 10);
    EXPECT_GT(minutes_of(midnight[11]), night.evening + kMinutes);
    EXPECT_LT(minutes_of(midnight[12]), night.morning - kMinutes);
  }
}

}  // namespace
