// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-lightcurve's selection and its two laws: each option takes what it
// says, the table, the CSV and the fit line hold the selection and say what
// it is, and the split picture draws both laws in both panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "commands/lightcurve_command.h"
#include "lightcurve_test.h"
#include "observations/observation_record.h"
#include "planning_test.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "support/least_squares.h"
#include "support/light_curve_svg.h"
#include "support/xml_reader.h"

namespace {

// --- The selection, the two laws and the picture's panels ------------------------------

// An estimate of C/2023 A3 at `when` (UT, "2024-09-25 19:00") by `observer`
// with `method` and `aperture` (cm, as the record holds it).
ObservationRecord Estimate(const char* when, std::string_view brightness, std::string_view observer,
                           std::string_view method, std::string_view aperture = "5.0") {
  // All five numbers must be read. A text of another form is reported together with its wording,
  // and the function goes on with 0 for whatever was not read.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  EXPECT_EQ(std::sscanf(when, "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute), 5) << when;
  // Minutes become a fraction of the hour: 18:30 is passed on as 18.5.
  ObservationRecord o = Observation("Tsuchinshan-ATLAS",
                                    MjdFromDate(static_cast<std::int16_t>(day), static_cast<std::int16_t>(month),
                                                static_cast<std::int16_t>(year), hour + minute / 60.0),
                                    brightness);
  o.observer_code = PadRight(observer, 5);
  o.magnitude_method = method;
  o.aperture = PadRight(aperture, 4);
  return o;
}

// A CSV row of the light curve.
struct CsvRow {
  // Written with fixed widths, year first, so comparing two of these as text compares their times.
  // The split test relies on that, and also uses the text as the key that leads from a mark's tip
  // to its row.
  std::string when;  // "2024-09-25 19:00"
  // The distance is in au; the reduced magnitude already has 5 log delta taken off.
  double sun_distance, reduced;
  bool upper_limit;
  // The law is "all" for a single fit, and "before" or "after" when the fit is split at
  // perihelion.
  std::string observer, method, law;
};

// Reads the wide form of the CSV, with observer, method and law behind the ten usual columns. It
// therefore suits runs with a selection or --split; a plain run writes ten columns, and each of
// its rows would be reported as a failure.
std::vector<CsvRow> ReadCsv(const std::string& csv) {
  std::vector<CsvRow> rows;
  const std::vector<std::string> lines = Lines(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = SplitCsv(lines[i]);
    // A row of another width is reported and left out, so the fields up to the thirteenth can be
    // read below without a further check.
    if (f.size() != 13) {
      ADD_FAILURE() << lines[i];
      continue;
    }
    // Rounding to whole minutes first keeps a time written a little short from slipping back:
    // 18.9999 hours are 1139.994 minutes, which round to 1140 and give 19:00, where cutting off
    // would give 18:59.
    const double minutes = std::round(std::stod(f[1]) * 60);
    rows.push_back({f[0] + " " + ZeroPadded(static_cast<int>(minutes) / 60, 2) + ":" +
                        ZeroPadded(static_cast<int>(minutes) % 60, 2),
                    std::stod(f[5]), std::stod(f[7]), f[3] == "1", f[10], f[11], f[12]});
  }
  return rows;
}

// The least squares of the rows seen, straight from the normal equations of
// m - 5 log delta = M0 + N 2.5 log r, 0.434 standing for log10 e.
LeastSquaresLine DirectFit(const std::vector<CsvRow>& rows) {
  // Limits stay out of the fit, as they do in the program. In the line returned, a is M0 and b is
  // N.
  std::vector<double> x, y;
  for (const CsvRow& row : rows)
    if (!row.upper_limit) {
      // The program's rounded 0.434 is used here on purpose, so that both fits share the same x:
      // at 0.5 au it is 2.5 * 0.434 * -0.693 = -0.752.
      x.push_back(2.5 * 0.434 * std::log(row.sun_distance));
      y.push_back(row.reduced);
    }
  return NormalEquations(x, y);
}

// The numbers of a fit line agree with a direct fit to their two decimals.
void ExpectFitLine(const std::string& line, const LeastSquaresLine& direct) {
  const FitNumbers fit = ReadFitLine(line);
  // Two printed decimals can be off by 0.005; the remaining 0.001 is room for the rounding of the
  // CSV columns that the direct fit starts from.
  EXPECT_NEAR(fit.m0, direct.a, 0.006) << line;
  EXPECT_NEAR(fit.n, direct.b, 0.006) << line;
  EXPECT_NEAR(fit.m0_error, direct.a_error, 0.006) << line;
  EXPECT_NEAR(fit.n_error, direct.b_error, 0.006) << line;
}

class LightCurveSelectionCommand : public LightCurveCommand {
 protected:
  // The base class has set up the folder and the comet, and the estimates below are filled in,
  // before this body runs. Each test gets a fresh fixture, so estimates added in one do not reach
  // another.
  LightCurveSelectionCommand() {
    WriteElementsFile(dir.path() + "Komet.dat", {comet});
    WriteObservationsFile(dir.path() + "Vds.dat", estimates);
  }

  // Berlin, as the configuration holds it: local noon at 11:06 UT, so that
  // 19:00 UT and 03:00 UT of the next date are one night.
  std::vector<ObservationRecord> estimates = {
      Estimate("2024-09-22 19:00", "6.0", "AAA01", "S"),
      Estimate("2024-09-25 19:00", "5.2", "AAA01", "S"),
      Estimate("2024-09-26 03:00", "5.0", "AAA01", "S", "10.0"),
      Estimate("2024-09-28 19:00", "4.6:", "AAA01", "S"),
      Estimate("2024-09-29 04:00", "4.5", "AAA01", "S", "10.0"),
      Estimate("2024-10-01 19:00", "4.4", "AAA01", "M"),
      Estimate("2024-10-02 19:00", "4.3", "BBB02", "S"),
      Estimate("2024-10-05 18:30", "4.9", "AAA01", "S", "7.0"),
      Estimate("2024-10-10 18:30", "5.6", "aaa01", "S", "7.0"),
      Estimate("2024-10-15 18:30", "6.3", "AAA01", "S", "7.0"),
      Estimate("2024-10-16 03:00", "[7.0", "AAA01", "S"),
      Estimate("2024-10-20 23:30", "6.9", "AAA01", "S", "7.0"),
      Estimate("2024-10-21 00:30", "7.0", "AAA01", "S", "7.0"),
  };
};

TEST_F(LightCurveSelectionCommand, TheTableTheCsvAndTheFitLineHoldTheSelectionAndSayWhatItIs) {
  // Observer and method are typed in lower case here, while the output must name them as AAA01 and
  // S.
  const std::vector<std::string> selection = {"--from", "2024-09-25", "--to", "2024-10-20",     "--observer",
                                              "aaa01",  "--method",   "s",    "--no-uncertain", "--one-per-night"};
  std::vector<std::string> csv_arguments = selection;
  csv_arguments.insert(csv_arguments.end(), {"--csv", "A3"});
  const Outcome csv = RunCommand(RunLightCurveCommand, csv_arguments);
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_TRUE(
      csv.out.starts_with("date,time_ut_hours,magnitude,upper_limit,uncertain,sun_distance_au,"
                          "earth_distance_au,reduced_magnitude,predicted_magnitude,fitted_magnitude,"
                          "observer,method,law\n"))
      << csv.out;
  // Of each night the smaller aperture, and the seen estimate before the
  // limit; the uncertain one gone before the night's choice, the window's
  // ends taken whole.
  const std::vector<CsvRow> rows = ReadCsv(csv.out);
  // On September 25 the 5 cm estimate beats the 10 cm one of 03:00. On the 28th the uncertain one
  // is already gone, so 04:00 of the 29th stands for that night; had the night been decided first,
  // it would have been lost. On October 15 the seen estimate wins although the limit has the
  // smaller aperture. 23:30 on the 20th is still inside the window, 00:30 on the 21st is not.
  std::vector<std::string> taken;
  for (const CsvRow& row : rows) {
    taken.push_back(row.when);
    EXPECT_EQ(row.method, "S");
    EXPECT_EQ(row.law, "all");
  }
  EXPECT_EQ(taken, (std::vector<std::string>{"2024-09-25 19:00", "2024-09-29 04:00", "2024-10-05 18:30",
                                             "2024-10-10 18:30", "2024-10-15 18:30", "2024-10-20 23:30"}));
  // The fourth row is the estimate of October 10, stored in lower case: the comparison ignores
  // case, but the CSV keeps the record's own spelling.
  EXPECT_EQ(rows.at(3).observer, "aaa01");
  // The common end of the fit line. It follows the count directly, with no word of limits, because
  // the one limit lost its night to a seen estimate.
  const std::string said =
      "; selected: 2024-09-25 to 2024-10-20, observer AAA01, method S, uncertain estimates left "
      "out, one estimate per observer and night)";
  const std::vector<std::string> err = Lines(csv.err);
  // A single line means that the selection caused no note about records left out.
  ASSERT_EQ(err.size(), 1u) << csv.err;
  EXPECT_TRUE(err[0].starts_with("orbivex-lightcurve: M0 = ")) << err[0];
  EXPECT_TRUE(err[0].ends_with(" (6 observations" + said)) << err[0];
  // The program's name is cut off to leave the plain fit line, which is then checked against a fit
  // of the very rows that the CSV printed.
  ExpectFitLine(err[0].substr(std::string_view("orbivex-lightcurve: ").size()), DirectFit(rows));

  std::vector<std::string> table_arguments = selection;
  table_arguments.push_back("A3");
  const Outcome table = RunCommand(RunLightCurveCommand, table_arguments);
  ASSERT_EQ(table.status, 0) << table.err;
  const std::vector<std::string> lines = Lines(table.out);
  // The first line sets the selected estimates against all 13 that the file holds for this comet.
  EXPECT_EQ(lines.at(0), "Tsuchinshan-ATLAS (C/2023 A3): 6 of 13 observations in Vds.dat, elements from Komet.dat");
  EXPECT_EQ(lines.size(), 3 + 6 + 5u) << table.out;
  // The table ends with the same fit line that the CSV run sent to the error stream, so both forms
  // describe one selection and one fit.
  EXPECT_EQ(lines.back(), err[0].substr(std::string_view("orbivex-lightcurve: ").size()));
}

TEST_F(LightCurveSelectionCommand, AWrongSelectionIsRefusedAndAnEmptyOneEndsWithStatusOne) {
  // Options that cannot be understood give status 2, a selection with nothing to fit gives 1 and
  // repeats what was selected. The window from October 16 to 16 goes by UT dates, not by nights:
  // it holds the limit of 03:00 alone, not the estimate of the evening before.
  const Case cases[] = {
      {{"--from", "2024-02-30", "A3"}, 2, "--from: \"2024-02-30\" is not a date of the form YYYY-MM-DD"},
      {{"--from", "2024-10-10", "--to", "2024-10-01", "A3"}, 2, "--to 2024-10-01 is before --from 2024-10-10"},
      {{"--observer", "ABCDEF", "A3"}, 2, "--observer: \"ABCDEF\" is no ICQ observer code (1 to 5 characters"},
      {{"--observer", "A B", "A3"}, 2, "--observer: \"A B\" is no ICQ observer code"},
      {{"--observer=", "A3"}, 2, "--observer: \"\" is no ICQ observer code"},
      {{"--method", "S1", "A3"}, 2, "--method: \"S1\" is no list of method letters (such as SBM)"},
      {{"--method=", "A3"}, 2, "--method: \"\" is no list of method letters"},
      {{"--split=yes", "A3"}, 2, "--split takes no value"},
      {{"--observer", "XYZ01", "--svg", "Out.svg", "A3"},
       1,
       "none of the 13 observations of \"A3\" in Vds.dat is selected (observer XYZ01): nothing to fit"},
      {{"--observer", "BBB02", "--method", "MB", "--split", "A3"},
       1,
       "none of the 13 observations of \"A3\" in Vds.dat is selected (observer BBB02, methods M and B)"},
      {{"--from", "2024-10-16", "--to", "2024-10-16", "--svg", "Out.svg", "A3"},
       1,
       "every selected observation of \"A3\" in Vds.dat (1; 2024-10-16 to 2024-10-16) is an upper limit (\"[\"): "
       "nothing to fit"},
  };
  ExpectRefusedWritingNothing(cases, dir.path());
  // One side of perihelion empty is no failure: the other is fitted.
  const Outcome split = RunCommand(RunLightCurveCommand, {"--split", "--from", "2024-10-01", "A3"});
  ASSERT_EQ(split.status, 0) << split.err;
  const std::vector<std::string> lines = Lines(split.out);
  // The laws are the last two lines, before perihelion first. From October 1 on there are seven
  // seen estimates and one limit, all after the perihelion of September 27, so the first law has
  // nothing to fit and the second takes them all.
  EXPECT_EQ(lines.at(lines.size() - 2),
            "before perihelion: nothing to fit (no observation; selected: from 2024-10-01)");
  EXPECT_TRUE(lines.back().starts_with("after perihelion: M0 = ")) << lines.back();
  EXPECT_TRUE(lines.back().ends_with(" (7 observations, 1 upper limit left out; selected: from 2024-10-01)"))
      << lines.back();
}

TEST_F(LightCurveSelectionCommand, TheRecordsOfTheSelectionLeftOutAreCountedInOneNote) {
  ObservationRecord no_date = Estimate("2024-10-03 19:00", "5.0", "AAA01", "S");
  // The month is spoilt after the record is made, because Estimate itself needs a date it can
  // convert.
  no_date.obs_month = 13;
  for (const ObservationRecord& o :
       {Estimate("2024-09-24 19:00", "bright", "AAA01", "S"), Estimate("2024-10-04 19:00", "?:", "AAA01", "M"),
        Estimate("2024-10-11 19:00", "-", "BBB02", "S"), no_date})
    estimates.push_back(o);
  // The fixture's constructor wrote the file before these records were added, so it has to be
  // written again.
  WriteObservationsFile(dir.path() + "Vds.dat", estimates);
  struct NoteCase {
    std::vector<std::string> selection;
    std::string err;
  };
  const std::string without_date = "orbivex-lightcurve: 1 record without a possible date and time left out\n";
  const auto without_magnitude = [](int count) {
    return "orbivex-lightcurve: " + std::to_string(count) + (count == 1 ? " record" : " records") +
           " without a magnitude left out\n";
  };
  // A faulty record counts just where the selection would have taken it. The one without a date is
  // by AAA01 with method S, so it is missing under method M. "?:" is uncertain and drops out with
  // --no-uncertain, which leaves two of three. The last case ends the day before the "-" of BBB02,
  // so nothing is said.
  const NoteCase cases[] = {
      {{}, without_date + without_magnitude(3)},
      {{"--observer", "aaa01"}, without_date + without_magnitude(2)},
      {{"--method", "M"}, without_magnitude(1)},
      {{"--no-uncertain", "--one-per-night"}, without_date + without_magnitude(2)},
      // A record without a date is in no window.
      {{"--from", "2024-10-01"}, without_magnitude(2)},
      {{"--observer", "BBB02", "--to", "2024-10-10"}, ""},
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.selection));
    std::vector<std::string> arguments = c.selection;
    arguments.push_back("A3");
    const Outcome run = RunCommand(RunLightCurveCommand, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, c.err);
  }
}

// The affine map of a panel from a quantity to a coordinate, found from the
// marks themselves: coordinate = offset + scale * value.
struct Axis {
  double offset, scale, worst;  // worst: the largest distance of a mark from the map
};
Axis AxisThrough(const std::vector<double>& values, const std::vector<double>& coordinates) {
  // Values and coordinates must come in the same order, and the values must differ among
  // themselves, or no slope can be found. Turned round, the map gives value = (coordinate -
  // offset) / scale, which is how the laws are read back from the picture below.
  const LeastSquaresLine line = NormalEquations(values, coordinates);
  double worst = 0;
  // The largest distance is kept, not the mean, so that one misplaced mark among many still shows.
  for (std::size_t i = 0; i < values.size(); ++i)
    worst = std::max(worst, std::fabs(coordinates[i] - line.a - line.b * values[i]));
  return {line.a, line.b, worst};
}

TEST_F(LightCurveCommand, SplitFitsBothSidesOfPerihelionAndThePictureDrawsBothLawsInBothPanels) {
  WriteElementsFile(dir.path() + "Komet.dat", {comet});
  // 34 estimates from August to November, around the perihelion of
  // 2024 September 27, by eight observers: nine, seven, five, four, three,
  // three, two and one of them; and a limit in December.
  const char* const observers[] = {"AAA01", "AAA01", "BBB02", "AAA01", "CCC03", "BBB02", "DDD04", "AAA01", "EEE05",
                                   "BBB02", "FFF06", "CCC03", "AAA01", "GGG07", "BBB02", "DDD04", "AAA01", "CCC03",
                                   "EEE05", "BBB02", "AAA01", "FFF06", "HHH08", "DDD04", "CCC03", "AAA01", "BBB02",
                                   "EEE05", "GGG07", "FFF06", "DDD04", "AAA01", "BBB02", "CCC03"};
  const double perihelion = MjdFromDate(27, 9, 2024, 20);
  std::vector<ObservationRecord> observations;
  for (std::size_t i = 0; i < std::size(observers); ++i) {
    // One estimate every three days from August 20: the first 13, up to September 25, come before
    // perihelion and the other 21 after it. With the limit of December 5 that makes 35
    // observations.
    const double mjd = MjdFromDate(20, 8, 2024, 19) + 3.0 * static_cast<double>(i);
    // The two brightness rules would meet at 40 days from perihelion, but the earliest estimate
    // lies 38 days before it, so the rule for the way in is the brighter one for each estimate it
    // serves.
    const double days = std::fabs(mjd - perihelion);
    // Brighter on the way in than out, so that the two laws differ.
    const double m = (mjd < perihelion ? 2.6 + 0.07 * days : 3.0 + 0.06 * days) + kScatter[i % std::size(kScatter)];
    ObservationRecord o = Observation("Tsuchinshan-ATLAS", mjd, Magnitude(m) + (i == 20 ? ":" : ""));
    o.observer_code = observers[i];
    o.magnitude_method = i % 3 == 0 ? "M" : "S";
    observations.push_back(o);
  }
  observations.push_back(Observation("Tsuchinshan-ATLAS", MjdFromDate(5, 12, 2024, 19), "[9.0"));
  observations.back().observer_code = "HHH08";
  WriteObservationsFile(dir.path() + "Vds.dat", observations);

  // The CSV run comes first and supplies the numbers: its rows give the direct fits, the counts
  // and the place where each mark of the picture ought to be.
  const Outcome csv = RunCommand(RunLightCurveCommand, {"--csv", "--split", "A3"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::vector<CsvRow> before, after;
  std::map<std::string, CsvRow> by_instant;
  for (const CsvRow& row : ReadCsv(csv.out)) {
    (row.law == "before" ? before : after).push_back(row);
    // The nearest estimates are at 19:00 on September 25 and 28, so the comparison does not hang
    // on the exact hour of perihelion.
    EXPECT_EQ(row.law, row.when < "2024-09-27 20:00" ? "before" : "after") << row.when;
    // The instants are days apart, so no row overwrites another.
    by_instant[row.when] = row;
  }
  ASSERT_EQ(before.size() + after.size(), 35u);

  const Outcome run = RunCommand(RunLightCurveCommand, {"--split", "--svg", "Split.svg", "A3"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[lines.size() - 3].starts_with("Perihelion 2024-09-27 ")) << lines[lines.size() - 3];
  const std::string& before_line = lines[lines.size() - 2];
  const std::string& after_line = lines.back();
  ASSERT_TRUE(before_line.starts_with("before perihelion: ")) << before_line;
  ASSERT_TRUE(after_line.starts_with("after perihelion: ")) << after_line;
  EXPECT_TRUE(before_line.ends_with(" (" + std::to_string(before.size()) + " observations)")) << before_line;
  // The limit belongs to this side and is in its rows, so one is taken off the count of fitted
  // observations: 22 rows, 21 observations.
  EXPECT_TRUE(after_line.ends_with(" (" + std::to_string(after.size() - 1) + " observations, 1 upper limit left out)"))
      << after_line;
  // Without its label each law reads like the fit line of a run that is not split, so the same
  // checks serve for both.
  const std::string before_law = before_line.substr(std::string_view("before perihelion: ").size());
  const std::string after_law = after_line.substr(std::string_view("after perihelion: ").size());
  ExpectFitLine(before_law, DirectFit(before));
  ExpectFitLine(after_law, DirectFit(after));
  const FitNumbers fit_before = ReadFitLine(before_law), fit_after = ReadFitLine(after_law);
  // The laws must differ clearly, or the later checks could not tell a line or a colour given to
  // the wrong side.
  EXPECT_GT(std::fabs(fit_before.m0 - fit_after.m0) + std::fabs(fit_before.n - fit_after.n), 0.3);

  const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + "Split.svg");
  XmlReader reader(std::string(bytes.begin(), bytes.end()));
  const std::unique_ptr<XmlElement> svg = reader.Document();
  ASSERT_NE(svg, nullptr) << reader.error;
  // Gives left, top, right and bottom of a panel from its clip rectangle. An unknown id is
  // recorded as a failure and answered with zeros.
  const auto box = [&](const std::string& id) {
    for (const XmlElement* clip : svg->All("clipPath"))
      if (clip->Attribute("id") == id) {
        const XmlElement& r = *clip->children.at(0);
        const double x = std::stod(r.Attribute("x")), y = std::stod(r.Attribute("y"));
        return std::array<double, 4>{x, y, x + std::stod(r.Attribute("width")), y + std::stod(r.Attribute("height"))};
      }
    ADD_FAILURE() << "no clip path " << id;
    return std::array<double, 4>{};
  };
  const std::array<double, 4> time_box = box("frame"), reduced_box = box("reduced-frame");
  EXPECT_GT(reduced_box[1], time_box[3]);  // the second panel below the first

  // Perihelion marked on the time axis, between the two fitted laws.
  double perihelion_x = NAN;
  for (const XmlElement* line : svg->All("line"))
    if (line->Attribute("class") == "perihelion") perihelion_x = std::stod(line->Attribute("x1"));
  // The position starts as NaN, for which every comparison is false, so a picture without the
  // perihelion line fails both of these checks.
  EXPECT_GT(perihelion_x, time_box[0]);
  EXPECT_LT(perihelion_x, time_box[2]);
  for (const XmlElement* line : svg->All("polyline")) {
    const std::string kind = line->Attribute("class");
    if (kind != "fit-before" && kind != "fit-after") continue;
    for (const std::string& point : [&] {
           std::vector<std::string> points;
           std::istringstream in(line->Attribute("points"));
           for (std::string p; in >> p;) points.push_back(p);
           return points;
         }()) {
      // Each fitted curve has to stop at perihelion on its own side. The 0.1 is room for rounded
      // coordinates.
      const double x = std::stod(point.substr(0, point.find(',')));
      if (kind == "fit-before") {
        EXPECT_LE(x, perihelion_x + 0.1);
      } else {
        EXPECT_GE(x, perihelion_x - 0.1);
      }
    }
  }

  // The second panel: every observation at its log r and m - 5 log delta, on
  // one scale each, bright at the top.
  const std::vector<DrawnMark> reduced = MarksOf(*svg, "reduced-observations");
  ASSERT_EQ(reduced.size(), 35u);
  std::vector<double> log_r, reduced_magnitude, xs, ys;
  std::map<std::string, std::string> side_colours;  // of the marks of each law
  for (const DrawnMark& mark : reduced) {
    // The first 16 characters of the tip are the date and time as ReadCsv writes them. A mark that
    // belongs to no row makes at() throw and so fails the test.
    const CsvRow& row = by_instant.at(mark.tip.substr(0, 16));  // "2024-08-20 19:00 UT: 5.41 (AAA01, method M)"
    EXPECT_EQ(mark.paint->Attribute("class") == "limit", row.upper_limit);
    const std::string colour = mark.paint->Attribute("stroke");
    // The first mark of a law stores its colour; for later ones try_emplace changes nothing and
    // returns the stored colour. All marks of a side must therefore share one, kept under the
    // class name of the line it is compared with below.
    EXPECT_EQ(side_colours.try_emplace("fit-" + row.law, colour).first->second, colour) << mark.tip;
    log_r.push_back(std::log10(row.sun_distance));
    xs.push_back(mark.x);
    reduced_magnitude.push_back(row.reduced);
    ys.push_back(mark.y);
    EXPECT_GT(mark.x, reduced_box[0]);
    EXPECT_LT(mark.x, reduced_box[2]);
  }
  // The scales are worked out from the marks, so the test needs no knowledge of the panel's
  // layout. That each mark lies within 0.1 of one straight map shows that the axes are log r and
  // reduced magnitude.
  const Axis x_axis = AxisThrough(log_r, xs), y_axis = AxisThrough(reduced_magnitude, ys);
  EXPECT_GT(x_axis.scale, 0);
  EXPECT_LT(x_axis.worst, 0.1);
  EXPECT_GT(y_axis.scale, 0);  // fainter lower down
  EXPECT_LT(y_axis.worst, 0.1);

  // Both fitted laws as straight lines there: m - 5 log delta = M0 + N 2.5 log r.
  std::map<std::string, const XmlElement*> reduced_lines;
  for (const XmlElement* g : svg->All("g"))
    if (g->Attribute("clip-path") == "url(#reduced-frame)")
      for (const auto& line : g->children) reduced_lines[line->Attribute("class")] = line.get();
  for (const auto& [kind, fit] : {std::pair{"fit-before", fit_before}, {"fit-after", fit_after}}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(reduced_lines.count(kind), 1u);
    // Two ends settle a straight line. Each is turned back into a distance and a magnitude: with
    // an offset of 500 and a scale of 1000, say, x = 300 would be log r = -0.2, or 0.63 au. The
    // magnitude there must be that of the printed law.
    for (const char* end : {"1", "2"}) {
      const double r = std::pow(
          10, (std::stod(reduced_lines[kind]->Attribute(std::string("x") + end)) - x_axis.offset) / x_axis.scale);
      const double m =
          (std::stod(reduced_lines[kind]->Attribute(std::string("y") + end)) - y_axis.offset) / y_axis.scale;
      EXPECT_NEAR(m, fit.m0 + fit.n * 2.5 * 0.434 * std::log(r), 0.03);
    }
    // The marks of either side in the colour of its law's line.
    EXPECT_EQ(side_colours[kind], reduced_lines[kind]->Attribute("stroke"));
  }
  EXPECT_NE(side_colours["fit-before"], side_colours["fit-after"]);
  EXPECT_EQ(reduced_lines.count("law"), 1u);

  // Marks by observer in the upper panel: the six most frequent each their
  // own, the other two alike; the legend names them, gives both laws with
  // their errors, and says which colour is which side.
  const std::vector<DrawnMark> marks = MarksOf(*svg, "observations");
  EXPECT_EQ(marks.size(), 35u);
  std::map<std::string, std::pair<std::string, std::string>> style_of;  // observer: shape and colour
  std::map<std::pair<std::string, std::string>, std::set<std::string>> observers_of;
  for (const DrawnMark& mark : marks) {
    // The observer stands between the bracket and the comma: "(AAA01, method M)" gives AAA01.
    const std::size_t open = mark.tip.find('('), close = mark.tip.find(',', open);
    // Limits are left out, as their marks are not compared by observer; HHH08 still appears
    // through its one seen estimate.
    if (mark.paint->Attribute("class") == "limit" || open == std::string::npos) continue;
    const std::string observer = mark.tip.substr(open + 1, close - open - 1);
    style_of[observer] = {mark.mark->name, mark.paint->Attribute("stroke")};
    observers_of[style_of[observer]].insert(observer);
  }
  EXPECT_EQ(style_of.size(), 8u);
  // Six observers with a style each and one style shared by the other two make seven styles for
  // eight observers.
  EXPECT_EQ(observers_of.size(), 7u);
  EXPECT_EQ(observers_of[style_of["GGG07"]], (std::set<std::string>{"GGG07", "HHH08"}));
  std::vector<std::string> legend;
  for (const XmlElement* text : svg->All("text")) legend.push_back(text->text);
  // The counts include limits: GGG07 has two estimates, HHH08 one and the limit of December, which
  // makes the 4 of the last entry.
  for (const char* entry :
       {"AAA01: 9", "BBB02: 7", "CCC03: 5", "DDD04: 4", "EEE05: 3", "FFF06: 3", "2 other observers: 4"})
    EXPECT_NE(std::find(legend.begin(), legend.end(), entry), legend.end()) << entry;
  EXPECT_NE(std::find(legend.begin(), legend.end(), "Fitted before perihelion: " + before_law), legend.end());
  // The legend gives the count of this side without the words about the limit, so the fit line is
  // cut at its bracket and a shorter one is put in its place.
  EXPECT_NE(std::find(legend.begin(), legend.end(),
                      "Fitted after perihelion: " + after_law.substr(0, after_law.find(" (")) + " (" +
                          std::to_string(after.size() - 1) + " observations)"),
            legend.end());
  for (const char* entry : {"Lower panel:", "before perihelion", "after perihelion, in the colours of the two laws"})
    EXPECT_NE(std::find(legend.begin(), legend.end(), entry), legend.end()) << entry;
}

}  // namespace
