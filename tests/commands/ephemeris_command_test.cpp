// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/ephemeris_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astro/calendar_text.h"
#include "commands/tonight_command.h"
#include "elements/state.h"
#include "ephemeris/listing.h"
#include "ephemeris/request.h"
#include "ephemeris/run.h"
#include "ephemeris/state.h"
#include "planning_test.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "screen/configuration.h"
#include "support/southern_reference.h"

namespace {

class EphemerisCommand : public PlanningTest {
 protected:
  // The comet of the reference's ephemeris rows.
  CometRecord Comet() const {
    for (const CommandReference& r : reference)
      if (r.kind == "ephemeris") return r.comet;
    ADD_FAILURE() << "no ephemeris rows in the reference";
    return {};
  }

  static CometRecord Decoy(const char* name, const char* designation) {
    CometRecord decoy;
    decoy.comet_name = PadCometName(name);
    decoy.provisional_designation = PadDesignation(designation);
    decoy.equinox = 2000;
    decoy.perihelion_year = 2030;
    decoy.perihelion_month = 1;
    decoy.perihelion_day = 1;
    decoy.perihelion_distance = 1;
    decoy.eccentricity = 0.5;
    decoy.arg_perihelion = decoy.ascending_node = decoy.inclination = 10;
    return decoy;
  }
};

TEST_F(EphemerisCommand, CsvAgreesWithTheTwoBodyReference) {
  // The elements file and the site come from Orbivex.cfg, or from the
  // options over a configuration that says otherwise.
  const ObservingSite berlin = reference.front().site;
  WriteElementsFile(dir.path() + "Tests.dat", {Decoy("Tsuchinshan-Decoy", "C/2099 A3"), Comet()});
  WriteConfiguration(dir.path() + "Orbivex.cfg", "Tests", berlin);
  const Outcome zero_hours = RunCommand(
      RunEphemerisCommand, {"--from", "2024-09-20", "--step=5", "--count", "8", "--csv", "tsuchinshan-atlas"});
  WriteConfiguration(dir.path() + "Orbivex.cfg", "Komet", {10, 100, 5});
  const Outcome evenings = RunCommand(
      RunEphemerisCommand, {"--lat", "52.52", "--lon", "-13.4", "--ut-correction", "-1", "--file", "Tests", "--from",
                            "2024-10-01", "--step", "7", "--count", "3", "--time", "21:30", "--csv", "#1"});

  const std::string header =
      "date,time_ut_hours,ra_hours,dec_degrees,earth_distance_au,sun_distance_au,magnitude,elongation_degrees,"
      "moon_percent,moon_up,altitude_degrees,motion_arcsec_per_hour,position_angle_degrees,twilight_degrees";
  int matched = 0;
  for (const Outcome& run : {zero_hours, evenings}) {
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], header);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      // No twilight at 0 h UT or at a time typed: the last column is empty.
      EXPECT_TRUE(lines[i].ends_with(',')) << lines[i];
      const std::vector<std::string> f = SplitCsv(lines[i]);
      ASSERT_EQ(f.size(), 13u);
      const auto number = [&](std::size_t at) { return std::stod(f[at]); };
      // The row's instant: its date, its hour.
      const CommandReference* r = nullptr;
      for (const CommandReference& candidate : reference)
        if (candidate.kind == "ephemeris" && candidate.date == f[0] &&
            std::fabs(candidate.mjd - std::floor(candidate.mjd) - number(1) / 24) < 1e-6)
          r = &candidate;
      ASSERT_NE(r, nullptr) << "a row the reference does not have";
      ++matched;
      EXPECT_LT(std::fabs(RaArcseconds(number(2) * 15, r->ra_degrees, r->dec_degrees)), 10);
      EXPECT_LT(std::fabs(number(3) - r->dec_degrees) * 3600, 10);
      EXPECT_NEAR(number(4), r->earth_distance, 1e-5);
      EXPECT_NEAR(number(5), r->sun_distance, 1e-5);
      EXPECT_NEAR(number(6), r->magnitude, 0.01);
      EXPECT_NEAR(number(7), r->elongation, 0.05);
      EXPECT_TRUE(f[9] == "0" || f[9] == "1");
      // Taken from the position of 2000.0: the precession since then.
      EXPECT_NEAR(number(10), r->altitude, 0.4);
      // Full precision.
      EXPECT_GE(f[2].size() - f[2].find('.'), 7u);
      EXPECT_GE(f[3].size() - f[3].find('.'), 7u);
    }
  }
  int rows = 0;
  for (const CommandReference& r : reference) rows += r.kind == "ephemeris";
  EXPECT_EQ(matched, rows);
}

TEST_F(EphemerisCommand, TheTableIsTheProgramsTextFile) {
  // The same comet, site and request through the program's run and its
  // text file, in a mode whose time of calculation is the evening limit.
  const CometRecord comet = Comet();
  WriteElementsFile(dir.path() + "Komet.dat", {comet});
  const Outcome command = RunCommand(RunEphemerisCommand, {"--lat", "52.52", "--lon", "-13.4", "--from", "2024-10-03",
                                                           "--step", "2", "--count", "5", "--time", "e", "A3"});
  ASSERT_EQ(command.status, 0) << command.err;

  Latitude = 52.52;
  Longitude = -13.4;
  CurrentComet = comet;
  CurrentOrbit = OrbitSetupFrom(comet);
  CurrentRequest = MakeEphemerisRequest({3, 10, 2024, 2, 5, 'E', 0, 0}, ConfiguredSite(), Twilight);
  {
    KeyScript no_keys;
    RunEphemeris();
  }
  std::string file;
  for (const std::string& line : EphemerisTextHeading(CurrentRequest)) file += Cp437ToUtf8(line) + "\n";
  for (int row = 1; row <= PositionCount; ++row) file += Cp437ToUtf8(EphemerisTextLine(TableRow(row))) + "\n";
  EXPECT_EQ(command.out, file);
  EXPECT_EQ(Lines(command.out).size(), 7u + 5u);
  EXPECT_NE(command.out.find("Tsuchinshan-ATLAS"), std::string::npos);
  EXPECT_NE(command.out.find("Latitude :   52.52   Longitude : -13.40"), std::string::npos) << command.out;
}

TEST_F(EphemerisCommand, TheTextMustNameOneComet) {
  // ü and Ü are 0x81 and 0x9A in code page 437.
  WriteElementsFile(dir.path() + "Komet.dat",
                    {Decoy("Hale-Bopp", "C/1995 O1"), Decoy("M\x81ller", "C/1995O1"), Decoy("Hale-Bopp", "C/2099 B1"),
                     Decoy("Encke", "2P"), Decoy("Pons-Brooks", "12P"), Decoy("Tempel", "112P"),
                     Decoy("NEOWISE", "C/2020 F3"), Decoy("NEOWISE", "P/2014 L2")});
  struct Case {
    const char* comet;
    const char* found;  // the designation in the title, or what the error says
    int status;
    const char* note;  // on standard error; "" for none
  };
  const Case cases[] = {
      // One comet, whether matched exactly or in part.
      {"c/2099 b", "C/2099 B1", 0, ""},
      {"encke", "2P", 0, ""},
      {"MÜLLER", "C/1995O1", 0, ""},
      // An exact designation, with or without its prefix, or a whole name,
      // before the records that merely hold the text.
      {"12p", "12P", 0, ""},
      {"2020 F3", "C/2020 F3", 0, ""},
      {"c/2020f3", "C/2020 F3", 0, ""},
      // Records of one designation: the first, and the others named.
      {"1995o1", "C/1995 O1", 0,
       "orbivex-ephemeris: \"1995o1\" names 2 records of C/1995 O1: #0 (Hale-Bopp) is taken, not #1 (M\u00fcller)\n"},
      {"#3", "2P", 0, ""},
      {"#8", "there is no record 8 in Komet.dat, which holds 8", 1, ""},
      {"Halley", "no comet in Komet.dat has \"Halley\"", 1, ""},
      {"#x", "is no record number", 2, ""},
      {" ", "the text to look for is empty", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comet);
    const Outcome run = RunCommand(RunEphemerisCommand, {"--count", "1", c.comet});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 0) {
      EXPECT_NE(Lines(run.out).at(0).find(c.found), std::string::npos) << run.out;
      EXPECT_EQ(run.err, c.note);
    } else {
      EXPECT_NE(run.err.find(c.found), std::string::npos) << run.err;
    }
  }

  // Records of more than one designation: none is taken, the matches are
  // listed, the exact ones alone where there are any.
  const Outcome hale = RunCommand(RunEphemerisCommand, {"--count", "1", "hale-bopp"});
  EXPECT_EQ(hale.status, 2);
  EXPECT_EQ(hale.out, "");
  EXPECT_EQ(hale.err,
            "orbivex-ephemeris: \"hale-bopp\" names 2 comets in Komet.dat; give the designation or the record "
            "number:\n"
            "  #0 C/1995 O1 (Hale-Bopp)\n"
            "  #2 C/2099 B1 (Hale-Bopp)\n");
  const Outcome neowise = RunCommand(RunEphemerisCommand, {"--count", "1", "Neowise"});
  EXPECT_EQ(neowise.status, 2);
  EXPECT_NE(neowise.err.find("  #6 C/2020 F3 (NEOWISE)\n  #7 P/2014 L2 (NEOWISE)\n"), std::string::npos) << neowise.err;
}

// At most 20 records are listed, and how many more there are.
TEST_F(EphemerisCommand, AListOfManyMatchesIsCut) {
  std::vector<CometRecord> comets;
  for (int n = 1; n <= 23; ++n) comets.push_back(Decoy("NEOWISE", ("C/2021 A" + std::to_string(n)).c_str()));
  WriteElementsFile(dir.path() + "Komet.dat", comets);
  const Outcome run = RunCommand(RunEphemerisCommand, {"--count", "1", "neowise"});
  EXPECT_EQ(run.status, 2);
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u + 20u + 1u) << run.err;
  EXPECT_EQ(lines[20], "  #19 C/2021 A20 (NEOWISE)");
  EXPECT_EQ(lines[21], "  and 3 more");
}

TEST_F(EphemerisCommand, WithoutDarknessOnTheFirstDateTheTimeIsSaid) {
  WriteElementsFile(dir.path() + "Komet.dat", {Comet()});
  const Outcome run = RunCommand(RunEphemerisCommand,
                                 {"--lat", "60", "--from", "2024-06-21", "--count", "2", "--time", "M", "--csv", "A3"});
  EXPECT_EQ(run.status, 0);
  // The lowest point of that night, 0:42 UT at 10 W, is already on the 22nd.
  EXPECT_NE(run.err.find("No astronomical night from 2024. 6.22: the time is the Sun's lowest point"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(Lines(run.out).at(1).starts_with("2024-06-22,0.7")) << run.out;
}

// At southern sites the comet's altitude agrees with its geometric altitude
// in the reference (of the position of date, which the program's, of the
// position of 2000.0, misses by the precession since); at Cape Town the
// times of E are the limits of the twilight chosen.
TEST_F(EphemerisCommand, SouthernSitesAndTwilightsOfAnyDepth) {
  WriteElementsFile(dir.path() + "Komet.dat", {Comet()});
  const SouthernReference south = ReadSouthernReference(COMMAND_FIXTURES "/reference_south.csv");
  ASSERT_FALSE(south.sky.empty());
  const auto site = [](const ObservingSite& at) {
    return std::vector<std::string>{"--lat",           FormatReal(at.latitude, 0, 2),
                                    "--lon",           FormatReal(at.longitude, 0, 2),
                                    "--ut-correction", FormatReal(at.ut_correction, 0, 2)};
  };
  for (const SkyInstant& at : south.sky) {
    const CalendarDate d = DateFromMjd(at.mjd);
    const long minutes = std::lround(d.hour * 60);
    std::vector<std::string> arguments = site(at.site);
    arguments.insert(arguments.end(),
                     {"--from", IsoDate(d), "--time", ZeroPadded(minutes / 60, 2) + ":" + ZeroPadded(minutes % 60, 2),
                      "--count", "1", "--csv", "A3"});
    SCOPED_TRACE(testing::PrintToString(arguments));
    const Outcome run = RunCommand(RunEphemerisCommand, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(std::stod(SplitCsv(Lines(run.out).at(1)).at(10)), at.comet_altitude, 0.5);
  }

  const ObservingSite cape_town{-33.9, -18.4, -2};
  std::vector<std::string> arguments = site(cape_town);
  arguments.insert(arguments.end(),
                   {"--from", "2024-06-21", "--count", "2", "--time", "E", "--twilight", "nautical", "A3"});
  const Outcome table = RunCommand(RunEphemerisCommand, arguments);
  arguments.push_back("--csv");
  const Outcome csv = RunCommand(RunEphemerisCommand, arguments);
  ASSERT_EQ(table.status, 0) << table.err;
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(Lines(table.out).at(3), "Sun is 12 degrees below horizon");
  const std::vector<std::string> first = SplitCsv(Lines(csv.out).at(1));
  EXPECT_EQ(first.back(), "12");
  int checked = 0;
  for (const DayLimits& day : south.limits) {
    if (day.site.longitude != cape_town.longitude || day.depth != kNauticalTwilight || day.date.month != 6) continue;
    // The first position at the first date's limit; each row's own limit
    // in the Time column, to the minute.
    if (day.date.day == 21) {
      EXPECT_NEAR(MjdFromDate(21, 6, 2024, std::stod(first[1])), *day.set, 2.0 / 1440);
    }
    const std::string row = Lines(table.out).at(day.date.day == 21 ? 7 : 8);
    const double limit =
        MjdFromDate(day.date.day, 6, 2024, std::stoi(row.substr(12, 2)) + std::stoi(row.substr(15, 2)) / 60.0);
    EXPECT_NEAR(limit, *day.set, 2.0 / 1440) << row;
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

TEST_F(EphemerisCommand, HelpNamesEveryOptionAndTheColumns) {
  const Outcome run = RunCommand(RunEphemerisCommand, {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("Usage: orbivex-ephemeris [OPTION]... COMET\n"));
  for (const char* text :
       {"--from", "--step", "--count", "--time", "--lat", "--lon", "--ut-correction", "--file", "--csv", "--help",
        "default 30", "Examples:", "Exit status", "elongation_degrees,moon_percent,moon_up,altitude_degrees,"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

// With --two-body a record of an epoch is computed as one without it; else
// it moves under the planets from its epoch, and two years away that shows.
TEST_F(EphemerisCommand, TwoBodyTakesTheConicOfTheElements) {
  CometRecord dated = Comet();
  dated.epoch_text = PadDateText("2026-11-12");
  CometRecord undated = Comet();
  undated.epoch_text = PadDateText("");
  const std::vector<std::string> arguments{"--from", "2024-10-03", "--count", "3", "--csv", "A3"};
  const auto csv = [&](const CometRecord& comet, bool two_body) {
    WriteElementsFile(dir.path() + "Komet.dat", {comet});
    std::vector<std::string> with = arguments;
    if (two_body) with.insert(with.begin(), "--two-body");
    const Outcome run = RunCommand(RunEphemerisCommand, with);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  };
  const std::string conic = csv(undated, false);
  EXPECT_EQ(csv(dated, true), conic);
  EXPECT_NE(csv(dated, false), conic);
  EXPECT_EQ(csv(undated, true), conic);
}

TEST_F(EphemerisCommand, TwoBodyPositionsFarFromTheirEpochAreSaidOnce) {
  // The comet's reference elements, of an epoch more than a year after
  // October 2024, once with a date of the calendar and once without one;
  // integrated, the first needs no note.
  CometRecord old = Comet();
  old.epoch_text = PadDateText("2026-11-12");
  CometRecord undated = Comet();
  undated.epoch_text = PadDateText("1986");
  const std::string note = "Elements of epoch 2026-11-12, over a year from 2024.10. 3: positions uncertain";
  struct Case {
    const CometRecord& comet;
    bool two_body, said;
  };
  for (const Case& c : {Case{old, true, true}, Case{old, false, false}, Case{undated, true, false}}) {
    SCOPED_TRACE(c.comet.epoch_text.str() + (c.two_body ? " --two-body" : ""));
    WriteElementsFile(dir.path() + "Komet.dat", {c.comet});
    std::vector<std::string> ephemeris_arguments{"--from", "2024-10-03", "--count", "5", "A3"};
    std::vector<std::string> tonight_arguments{"--date", "2024-10-03", "--csv"};
    if (c.two_body) {
      ephemeris_arguments.insert(ephemeris_arguments.begin(), "--two-body");
      tonight_arguments.insert(tonight_arguments.begin(), "--two-body");
    }
    const Outcome ephemeris = RunCommand(RunEphemerisCommand, ephemeris_arguments);
    EXPECT_EQ(ephemeris.err, c.said ? "orbivex-ephemeris: " + note + "\n" : "");
    EXPECT_EQ(Lines(ephemeris.out).size(), (c.said ? 8u : 7u) + 5u);
    if (c.said) {
      EXPECT_EQ(Lines(ephemeris.out)[4], note);
    }
    const Outcome tonight = RunCommand(RunTonightCommand, tonight_arguments);
    EXPECT_EQ(tonight.err, c.said ? "orbivex-tonight: the elements of 1 comet are of an epoch more than a year from "
                                    "2024-10-03: their positions are uncertain\n"
                                  : "");
  }
}

}  // namespace
