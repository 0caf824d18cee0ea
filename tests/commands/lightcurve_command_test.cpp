// orbivex-lightcurve: observations that follow a law give it back, the
// picture shows every one of them, M0 is fitted alone when N cannot be, and
// a wrong command line or a missing file writes nothing.
#include "commands/lightcurve_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "commands/icq_command.h"
#include "ephemeris/elements_age.h"
#include "observations/observation_record.h"
#include "planning_test.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "support/least_squares.h"
#include "support/xml_reader.h"
#include "tools/icq.h"

namespace {

// --- The files the command reads ----------------------------------------------------

ObservationRecord Observation(std::string_view name, double mjd, std::string_view brightness,
                              std::string_view designation = "C/2023 A3") {
  ObservationRecord o;
  o.comet_name = PadRight(name, 32);
  o.provisional_designation = PadRight(designation, 12);
  const CalendarDate date = DateFromMjd(mjd);
  o.obs_year = date.year;
  o.obs_month = date.month;
  o.obs_day = date.day;
  // The reference's instants fall between whole thousandths; the record's
  // real holds them all the same.
  o.day_thousandths = date.hour / 24 * 1000;
  o.brightness = PadRight(brightness, 6);
  o.remarks[0] = "Test observation";
  return o;
}

void WriteObservationsFile(const std::string& path, const std::vector<ObservationRecord>& observations) {
  RecordFile file(kObservationRecordSize);
  ASSERT_TRUE(file.Create(path));
  for (std::size_t n = 0; n < observations.size(); ++n)
    WriteObservationRecord(file, static_cast<std::int32_t>(n), observations[n]);
}

std::string Magnitude(double m) { return FormatReal(m, 0, 2); }

// The fit line's numbers.
struct FitNumbers {
  double m0 = NAN, m0_error = NAN, n = NAN, n_error = NAN;
  std::string rest;  // what follows the last number
};

FitNumbers ReadFitLine(const std::string& line) {
  FitNumbers fit;
  int end = 0;
  if (std::sscanf(line.c_str(), "M0 = %lf \u00b1 %lf, N = %lf \u00b1 %lf%n", &fit.m0, &fit.m0_error, &fit.n,
                  &fit.n_error, &end) == 4 ||
      std::sscanf(line.c_str(), "M0 = %lf \u00b1 %lf, N = %lf%n", &fit.m0, &fit.m0_error, &fit.n, &end) == 3 ||
      std::sscanf(line.c_str(), "M0 = %lf, N = %lf%n", &fit.m0, &fit.n, &end) == 2)
    fit.rest = line.substr(static_cast<std::size_t>(end));
  return fit;
}

// The law the test observations follow, with the decimal logarithm itself
// rather than the program's 0.434, and the distances of the independent
// reference.
constexpr double kTrueM0 = 7.2;
constexpr double kTrueN = 4.4;
// The scatter of visual estimates, a tenth or so.
constexpr double kScatter[] = {0.08, -0.12, 0.05, 0.15, -0.07, -0.02, 0.11, -0.14, 0.03, -0.09, 0.06, 0.13, -0.10};

class LightCurveCommand : public PlanningTest {
 protected:
  LightCurveCommand() {
    for (const CommandReference& r : reference)
      if (r.comet.comet_name.view().starts_with("Tsuchinshan-ATLAS")) instants.push_back(&r);
    comet = instants.at(0)->comet;
    WriteConfiguration(dir.path() + "Orbivex.cfg", "Komet", instants[0]->site);
  }

  static double LawMagnitude(double m0, double n, const CommandReference& r) {
    return m0 + 5 * std::log10(r.earth_distance) + 2.5 * n * std::log10(r.sun_distance);
  }
  static CometRecord Named(CometRecord record, const char* name) {
    record.comet_name = PadCometName(name);
    return record;
  }

  std::vector<const CommandReference*> instants;  // the comet's, one night's evening and morning among them
  CometRecord comet;                              // M0 6.50, N 3.20
};

TEST_F(LightCurveCommand, ObservationsThatFollowALawGiveItBack) {
  ASSERT_GE(instants.size(), std::size(kScatter));
  CometRecord tempel = Named(comet, "Tempel");
  tempel.provisional_designation = PadDesignation("10P");
  WriteElementsFile(dir.path() + "Komet.dat", {tempel, comet});
  std::vector<ObservationRecord> observations;
  for (std::size_t i = 0; i < std::size(kScatter); ++i) {
    std::string brightness = Magnitude(LawMagnitude(kTrueM0, kTrueN, *instants[i]) + kScatter[i]);
    if (i == 4) brightness += ":";
    observations.push_back(Observation("Tsuchinshan-ATLAS", instants[i]->mjd, brightness));
    // Another comet at the same instants, and limits far brighter than the
    // comet: neither may move the fit.
    observations.push_back(Observation("Tempel", instants[i]->mjd, "1.00", "10P"));
    if (i % 4 == 1) observations.push_back(Observation("Tsuchinshan-ATLAS", instants[i]->mjd + 0.5, "[2.0"));
  }
  ObservationRecord no_date = Observation("Tsuchinshan-ATLAS", instants[0]->mjd, "5.0");
  no_date.obs_month = 13;
  observations.push_back(no_date);
  observations.push_back(Observation("Tsuchinshan-ATLAS", instants[1]->mjd, "bright"));
  WriteObservationsFile(dir.path() + "Vds.dat", observations);

  const Outcome table = RunCommand(RunLightCurveCommand, {"tsuchinshan"});
  ASSERT_EQ(table.status, 0) << table.err;
  const FitNumbers fit = ReadFitLine(Lines(table.out).back());
  EXPECT_NEAR(fit.m0, kTrueM0, 2 * fit.m0_error) << table.out;
  EXPECT_NEAR(fit.n, kTrueN, 2 * fit.n_error) << table.out;
  EXPECT_GT(fit.n_error, 0.01);
  EXPECT_LT(fit.n_error, 0.5);
  EXPECT_EQ(fit.rest, " (13 observations, 3 upper limits left out)");
  EXPECT_NE(table.err.find("2024-13-20 at 0 thousandths of the day is no date and time; left out"), std::string::npos)
      << table.err;
  EXPECT_NE(table.err.find("2024-09-25 00:00 UT: the brightness \"bright\" is no magnitude; left out"),
            std::string::npos)
      << table.err;

  // Every observation of the comet, oldest first, at the reference's
  // distances; its law is that of the elements, M0 6.50 and N 3.20.
  const Outcome csv = RunCommand(RunLightCurveCommand, {"--csv", "C/2023a3"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_NE(csv.err.find("orbivex-lightcurve: M0 = "), std::string::npos);
  const std::vector<std::string> lines = Lines(csv.out);
  ASSERT_EQ(lines.size(), 1 + 13 + 3u) << csv.out;
  EXPECT_EQ(lines[0],
            "date,time_ut_hours,magnitude,upper_limit,uncertain,sun_distance_au,earth_distance_au,reduced_magnitude,"
            "predicted_magnitude,fitted_magnitude");
  double previous = 0;
  int limits = 0, uncertain = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const std::vector<std::string> f = SplitCsv(lines[i]);
    ASSERT_EQ(f.size(), 10u);
    const auto number = [&](std::size_t at) { return std::stod(f[at]); };
    const double mjd = MjdFromDate(static_cast<std::int16_t>(std::stoi(f[0].substr(8, 2))),
                                   static_cast<std::int16_t>(std::stoi(f[0].substr(5, 2))),
                                   static_cast<std::int16_t>(std::stoi(f[0].substr(0, 4))), number(1));
    EXPECT_GT(mjd, previous);
    previous = mjd;
    limits += f[3] == "1";
    uncertain += f[4] == "1";
    if (f[3] == "1") continue;
    const CommandReference* r = nullptr;
    for (const CommandReference* candidate : instants)
      if (std::fabs(candidate->mjd - mjd) < 1e-5) r = candidate;
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(number(5), r->sun_distance, 1e-5);
    EXPECT_NEAR(number(6), r->earth_distance, 1e-5);
    EXPECT_NEAR(number(7), number(2) - 5 * std::log10(r->earth_distance), 2e-3);
    EXPECT_NEAR(number(8), LawMagnitude(6.5, 3.2, *r), 5e-3);
    EXPECT_NEAR(number(9), LawMagnitude(kTrueM0, kTrueN, *r), 0.2);
  }
  EXPECT_EQ(limits, 3);
  EXPECT_EQ(uncertain, 1);
}

// The estimates of an ICQ archive, imported, give the light curve of the
// same estimates typed in.
TEST_F(LightCurveCommand, EstimatesImportedFromIcqLinesGiveTheSameCurve) {
  WriteElementsFile(dir.path() + "Komet.dat", {comet});
  std::vector<ObservationRecord> typed;
  std::string archive;
  for (std::size_t i = 0; i < std::size(kScatter); ++i) {
    ObservationRecord o =
        Observation("Tsuchinshan-ATLAS", instants[i]->mjd,
                    Magnitude(LawMagnitude(kTrueM0, kTrueN, *instants[i]) + kScatter[i]) + (i == 2 ? ":" : ""));
    typed.push_back(o);
    if (i == 4) typed.push_back(Observation("Tsuchinshan-ATLAS", instants[i]->mjd + 1, "[9.5"));
  }
  for (ObservationRecord& o : typed) {
    // The ICQ line gives the time of day to a hundredth of the day.
    o.day_thousandths = std::max(10.0, std::floor(o.day_thousandths / 10) * 10);
    archive += IcqLine(o) + "\r\n";
  }
  WriteObservationsFile(dir.path() + "Typed.dat", typed);
  WriteFileBytes(dir.path() + "Archive.icq", std::vector<std::uint8_t>(archive.begin(), archive.end()));
  const Outcome imported = RunCommand(RunIcqCommand, {"--import", "Archive.icq", "--observations", "Imported"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "");

  for (const char* csv : {"--svg=Out.svg", "--csv"}) {
    const Outcome from_typed = RunCommand(RunLightCurveCommand, {csv, "--observations", "Typed", "tsuchinshan"});
    const Outcome from_imported = RunCommand(RunLightCurveCommand, {csv, "--observations", "Imported", "tsuchinshan"});
    ASSERT_EQ(from_typed.status, 0) << from_typed.err;
    std::string expected = from_typed.out;
    if (const std::size_t at = expected.find("Typed.dat"); at != std::string::npos)
      expected.replace(at, 9, "Imported.dat");
    EXPECT_EQ(from_imported.out, expected);
    EXPECT_EQ(from_imported.err, from_typed.err);
  }
}

TEST_F(LightCurveCommand, ThePictureShowsEveryObservationAndEscapesItsTexts) {
  const char* const name = "Tom & Jerry <\"A'B\">";
  WriteElementsFile(dir.path() + "Komet.dat", {Named(comet, name)});
  std::vector<ObservationRecord> observations;
  for (std::size_t i = 0; i < std::size(kScatter); ++i)
    observations.push_back(
        Observation(name, instants[i]->mjd,
                    Magnitude(LawMagnitude(kTrueM0, kTrueN, *instants[i]) + kScatter[i]) + (i == 2 ? ":" : "")));
  observations.push_back(Observation(name, instants[3]->mjd + 1, "[9.5"));
  observations.push_back(Observation(name, instants[7]->mjd + 1, "[9.0"));
  WriteObservationsFile(dir.path() + "Vds.dat", observations);

  const Outcome run = RunCommand(RunLightCurveCommand, {"--svg", "Curve.svg", "jerry"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + "Curve.svg");
  XmlReader reader(std::string(bytes.begin(), bytes.end()));
  const std::unique_ptr<XmlElement> svg = reader.Document();
  ASSERT_NE(svg, nullptr) << reader.error;
  EXPECT_EQ(svg->name, "svg");
  EXPECT_EQ(svg->Attribute("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_EQ(svg->All("svg").size(), 1u);
  const std::string title = "Light curve of Tom & Jerry <\"A'B\"> (C/2023 A3)";
  ASSERT_FALSE(svg->children.empty());
  EXPECT_EQ(svg->children.front()->name, "title");
  EXPECT_EQ(svg->children.front()->text, title);
  int shown_title = 0;
  for (const XmlElement* text : svg->All("text")) shown_title += text->text == title;
  EXPECT_EQ(shown_title, 1);

  // Every observation inside the frame, a limit below (fainter than) the
  // point where its triangle's top edge stands.
  const XmlElement* frame = svg->All("clipPath").at(0)->children.at(0).get();
  const double left = std::stod(frame->Attribute("x")), top = std::stod(frame->Attribute("y"));
  const double right = left + std::stod(frame->Attribute("width")),
               bottom = top + std::stod(frame->Attribute("height"));
  std::map<std::string, int> marks;
  for (const XmlElement* circle : svg->All("circle")) {
    if (circle->Attribute("class").empty()) continue;  // the legend's
    ++marks[circle->Attribute("class")];
    EXPECT_GT(std::stod(circle->Attribute("cx")), left);
    EXPECT_LT(std::stod(circle->Attribute("cx")), right);
    EXPECT_GT(std::stod(circle->Attribute("cy")), top);
    EXPECT_LT(std::stod(circle->Attribute("cy")), bottom);
    ASSERT_EQ(circle->children.size(), 1u);
    EXPECT_NE(circle->children[0]->text.find(" UT: "), std::string::npos);
  }
  for (const XmlElement* path : svg->All("path"))
    if (path->Attribute("class") == "limit") {
      ++marks["limit"];
      EXPECT_NE(path->children.at(0)->text.find(" UT: ["), std::string::npos);
    }
  EXPECT_EQ(marks, (std::map<std::string, int>{{"seen", 12}, {"uncertain", 1}, {"limit", 2}}));

  // The two laws as curves across the whole frame, and dates under it.
  std::map<std::string, std::size_t> curves;
  for (const XmlElement* line : svg->All("polyline"))
    curves[line->Attribute("class")] = SplitCsv(line->Attribute("points")).size();
  EXPECT_GT(curves["law"], 200u);
  EXPECT_GT(curves["fit"], 200u);
  int dates = 0;
  for (const XmlElement* text : svg->All("text"))
    dates += text->text.size() == 10 && text->text.starts_with("2024-") && text->text[7] == '-';
  EXPECT_GE(dates, 3);
}

TEST_F(LightCurveCommand, WhereNCannotBeFittedMZeroIsFittedAloneWithThatOfTheElements) {
  WriteElementsFile(dir.path() + "Komet.dat", {comet});
  // The reference's instants by their dates; those of 2024-10-20 lie hours
  // apart.
  const auto at = [&](const char* date, std::size_t which = 0) {
    for (const CommandReference& r : reference)
      if (r.comet.comet_name.view().starts_with("Tsuchinshan-ATLAS") && r.date == date && which-- == 0) return &r;
    ADD_FAILURE() << "no reference instant on " << date;
    return &reference.front();
  };
  struct Case {
    std::vector<const CommandReference*> observed;
    std::string rest;
  };
  const Case cases[] = {
      {{at("2024-09-20")}, " of the elements, not fitted (1 observation; N needs at least 3)"},
      {{at("2024-09-20"), at("2024-10-25")}, " of the elements, not fitted (2 observations; N needs at least 3)"},
      {{at("2024-10-20"), at("2024-10-20", 1), at("2024-10-20", 2)},
       " of the elements, not fitted (3 observations; log r spans only 0.014, N needs 0.05)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    std::vector<ObservationRecord> observations;
    for (const CommandReference* r : c.observed)
      observations.push_back(Observation("Tsuchinshan-ATLAS", r->mjd, Magnitude(LawMagnitude(7.0, 3.2, *r))));
    WriteObservationsFile(dir.path() + "Vds.dat", observations);
    const Outcome run = RunCommand(RunLightCurveCommand, {"A3"});
    ASSERT_EQ(run.status, 0) << run.err;
    const FitNumbers fit = ReadFitLine(Lines(run.out).back());
    EXPECT_NEAR(fit.m0, 7.0, 0.011) << run.out;
    EXPECT_EQ(fit.n, 3.2);
    EXPECT_EQ(fit.rest, c.rest);
    // One observation leaves nothing to measure the error by.
    EXPECT_EQ(std::isnan(fit.m0_error), c.observed.size() == 1);
  }
}

struct Case {
  std::vector<std::string> arguments;
  int status;
  std::string message;  // part of what stands on standard error
};

// Each case ends with its status and message, prints nothing on standard
// output and leaves `folder` as it was.
void ExpectRefusedWritingNothing(std::span<const Case> cases, const std::string& folder) {
  const std::vector<std::string> files = FindFiles(folder, "*");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Outcome run = RunCommand(RunLightCurveCommand, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FindFiles(folder, "*"), files);
  }
}

TEST_F(LightCurveCommand, RefusalsAndFailuresWriteNothing) {
  CometRecord short_designation = Named(comet, "Short");
  short_designation.provisional_designation = PadDesignation("A3");
  WriteElementsFile(dir.path() + "Komet.dat",
                    {comet, Named(comet, "Decoy"), Named(comet, "Limits only"), short_designation});
  std::vector<ObservationRecord> observations;
  for (std::size_t i = 0; i < 4; ++i) {
    observations.push_back(Observation("Tsuchinshan-ATLAS", instants[i]->mjd, "5.0"));
    observations.push_back(Observation("Limits only", instants[i]->mjd, "[11.0:"));
  }
  WriteObservationsFile(dir.path() + "Vds.dat", observations);
  const Case cases[] = {
      {{}, 2, "COMET is missing"},
      {{"--svg", "Out.svg", "A3", "B4"}, 2, "unexpected argument B4"},
      {{"--lat", "50", "A3"}, 2, "unknown option --lat"},
      {{"--svg", "Out.svg"}, 2, "COMET is missing"},
      {{"--svg", "Vds.dat", "A3"}, 2, "--svg: \"Vds.dat\" is no name of an SVG file (NAME.svg)"},
      {{"--svg", ".svg", "A3"}, 2, "--svg: \".svg\" is no name of an SVG file"},
      {{"--observations", "Vds2024.dat", "--svg", "Out.svg", "A3"},
       2,
       "--observations: \"Vds2024.dat\" is no observations file name (1 to 8 characters, without extension)"},
      {{"--svg", "Out.svg", "#7"}, 1, "there is no record 7 in Komet.dat, which holds 4"},
      // A record number takes the observations of the record's own name or
      // designation, not those that merely hold it.
      {{"--svg", "Out.svg", "#3"}, 1, "no observation in Vds.dat carries the name or the designation of Short (A3)"},
      {{"--svg", "Out.svg", "Halley"}, 1, "no comet in Komet.dat has \"Halley\" in its name or designation"},
      {{"--svg", "Out.svg", "Decoy"}, 1, "no observation in Vds.dat has \"Decoy\" in its comet's name or designation"},
      {{"--svg", "Out.svg", "Limits"},
       1,
       "every observation of \"Limits\" in Vds.dat (4) is an upper limit (\"[\"): nothing to fit"},
      {{"--observations", "Other", "--svg", "Out.svg", "A3"}, 1, "no observations file Other.dat here"},
      {{"--file", "Other", "--svg", "Out.svg", "A3"}, 1, "no elements file Other.dat here"},
      {{"--svg", "nowhere/Out.svg", "A3"}, 1, "cannot write nowhere/Out.svg"},
  };
  const std::vector<std::string> files = FindFiles(dir.path(), "*");
  const std::vector<std::uint8_t> elements = ReadFileBytes(dir.path() + "Komet.dat");
  const std::vector<std::uint8_t> stored = ReadFileBytes(dir.path() + "Vds.dat");
  ExpectRefusedWritingNothing(cases, dir.path());
  // A picture that cannot be written leaves the old one as it was.
  WriteFileBytes(dir.path() + "Out.svg", {'o', 'l', 'd'});
  {
    FailingWrites failing(0);
    const Outcome run = RunCommand(RunLightCurveCommand, {"--svg", "Out.svg", "A3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write Out.svg"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(ReadFileBytes(dir.path() + "Out.svg"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  // A run that succeeds writes the picture alone.
  EXPECT_EQ(RunCommand(RunLightCurveCommand, {"--svg", "Out.svg", "A3"}).status, 0);
  EXPECT_NE(ReadFileBytes(dir.path() + "Out.svg").size(), 3u);
  EraseFile(dir.path() + "Out.svg");
  EXPECT_EQ(RunCommand(RunLightCurveCommand, {"--csv", "#0"}).status, 0);
  EXPECT_EQ(FindFiles(dir.path(), "*"), files);
  EXPECT_EQ(ReadFileBytes(dir.path() + "Komet.dat"), elements);
  EXPECT_EQ(ReadFileBytes(dir.path() + "Vds.dat"), stored);
}

TEST_F(LightCurveCommand, APictureThatCannotBeWrittenIsSaidInWordsAndKilledRunsLeaveNothingBesideIt) {
  WriteElementsFile(dir.path() + "Komet.dat", {comet});
  std::vector<ObservationRecord> observations;
  for (std::size_t i = 0; i < 4; ++i) observations.push_back(Observation("Tsuchinshan-ATLAS", instants[i]->mjd, "5.0"));
  WriteObservationsFile(dir.path() + "Vds.dat", observations);
  // The scratch file of a run killed while it wrote there.
  std::filesystem::create_directory(dir.path() + "pictures");
  WriteFileBytes(dir.path() + "pictures/orbivex-Ab12Cd.tmp", std::vector<std::uint8_t>(4096, 0x3C));
  ASSERT_EQ(RunCommand(RunLightCurveCommand, {"--svg", "pictures/Out.svg", "A3"}).status, 0);
  EXPECT_EQ(FindFiles(dir.path() + "pictures/", "*"), std::vector<std::string>{"Out.svg"});

  struct PictureCase {
    std::string svg;
    std::string message;
    bool failing_disk;
    bool write_protected;
  };
  const PictureCase cases[] = {
      {"pictures/Out.svg",
       "cannot write pictures/Out.svg: the disk is full or failed; pictures/Out.svg is left as it was", true, false},
      {"nowhere/Out.svg", "cannot write nowhere/Out.svg: there is no folder nowhere/; nowhere/Out.svg is not created",
       false, false},
      {"pictures/New.svg",
       "cannot write pictures/New.svg: the folder is write-protected; pictures/New.svg is not created", false, true},
  };
  const std::vector<std::uint8_t> picture = ReadFileBytes(dir.path() + "pictures/Out.svg");
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.svg);
    if (c.write_protected && ::geteuid() == 0) continue;  // write protection does not hold the superuser back
    std::optional<FailingWrites> failing;
    if (c.failing_disk) failing.emplace(0);
    if (c.write_protected)
      std::filesystem::permissions(dir.path() + "pictures",
                                   std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const Outcome run = RunCommand(RunLightCurveCommand, {"--svg", c.svg, "A3"});
    std::filesystem::permissions(dir.path() + "pictures", std::filesystem::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orbivex-lightcurve: " + c.message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FindFiles(dir.path() + "pictures/", "*"), std::vector<std::string>{"Out.svg"});
    EXPECT_EQ(ReadFileBytes(dir.path() + "pictures/Out.svg"), picture);
  }
}

TEST_F(LightCurveCommand, HelpNamesEveryOptionAndTheColumns) {
  const Outcome run = RunCommand(RunLightCurveCommand, {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("Usage: orbivex-lightcurve [OPTION]... COMET\n"));
  for (const char* text :
       {"--observations", "--file", "--svg", "--csv", "--help", "0.05", "Examples:", "Exit status",
        "reduced_magnitude,predicted_magnitude,fitted_magnitude", "--from", "--to", "--observer", "--method",
        "--no-uncertain", "--one-per-night", "--split", "local noon to noon", "observer,method,law"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

TEST_F(LightCurveCommand, ElementsFarFromTheirEpochAreSaidOnce) {
  comet.epoch_text = PadDateText("2026-11-12");
  WriteElementsFile(dir.path() + "Komet.dat", {comet});
  std::vector<ObservationRecord> observations;
  for (std::size_t i = 0; i < 4; ++i)
    observations.push_back(
        Observation("Tsuchinshan-ATLAS", instants[i]->mjd, Magnitude(LawMagnitude(6.5, 3.2, *instants[i]))));
  WriteObservationsFile(dir.path() + "Vds.dat", observations);
  const Outcome run = RunCommand(RunLightCurveCommand, {"tsuchinshan"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "orbivex-lightcurve: Elements of epoch 2026-11-12, over a year from " +
                         ScreenDate(DateFromMjd(instants[0]->mjd)) + ": positions uncertain\n");
}

// --- The selection, the two laws and the picture's panels ------------------------------

// An estimate of C/2023 A3 at `when` (UT, "2024-09-25 19:00") by `observer`
// with `method` and `aperture` (cm, as the record holds it).
ObservationRecord Estimate(const char* when, std::string_view brightness, std::string_view observer,
                           std::string_view method, std::string_view aperture = "5.0") {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  EXPECT_EQ(std::sscanf(when, "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute), 5) << when;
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
  std::string when;  // "2024-09-25 19:00"
  double sun_distance, reduced;
  bool upper_limit;
  std::string observer, method, law;
};

std::vector<CsvRow> ReadCsv(const std::string& csv) {
  std::vector<CsvRow> rows;
  const std::vector<std::string> lines = Lines(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = SplitCsv(lines[i]);
    if (f.size() != 13) {
      ADD_FAILURE() << lines[i];
      continue;
    }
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
  std::vector<double> x, y;
  for (const CsvRow& row : rows)
    if (!row.upper_limit) {
      x.push_back(2.5 * 0.434 * std::log(row.sun_distance));
      y.push_back(row.reduced);
    }
  return NormalEquations(x, y);
}

// The numbers of a fit line agree with a direct fit to their two decimals.
void ExpectFitLine(const std::string& line, const LeastSquaresLine& direct) {
  const FitNumbers fit = ReadFitLine(line);
  EXPECT_NEAR(fit.m0, direct.a, 0.006) << line;
  EXPECT_NEAR(fit.n, direct.b, 0.006) << line;
  EXPECT_NEAR(fit.m0_error, direct.a_error, 0.006) << line;
  EXPECT_NEAR(fit.n_error, direct.b_error, 0.006) << line;
}

class LightCurveSelectionCommand : public LightCurveCommand {
 protected:
  LightCurveSelectionCommand() {
    WriteElementsFile(dir.path() + "Komet.dat", {comet});
    // Berlin, as the configuration holds it: local noon at 11:06 UT, so that
    // 19:00 UT and 03:00 UT of the next date are one night.
    WriteObservationsFile(dir.path() + "Vds.dat", {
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
                                                  });
  }
};

TEST_F(LightCurveSelectionCommand, TheTableTheCsvAndTheFitLineHoldTheSelectionAndSayWhatItIs) {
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
  std::vector<std::string> taken;
  for (const CsvRow& row : rows) {
    taken.push_back(row.when);
    EXPECT_EQ(row.method, "S");
    EXPECT_EQ(row.law, "all");
  }
  EXPECT_EQ(taken, (std::vector<std::string>{"2024-09-25 19:00", "2024-09-29 04:00", "2024-10-05 18:30",
                                             "2024-10-10 18:30", "2024-10-15 18:30", "2024-10-20 23:30"}));
  EXPECT_EQ(rows.at(3).observer, "aaa01");
  const std::string said =
      "; selected: 2024-09-25 to 2024-10-20, observer AAA01, method S, uncertain estimates left "
      "out, one estimate per observer and night)";
  const std::vector<std::string> err = Lines(csv.err);
  ASSERT_EQ(err.size(), 1u) << csv.err;
  EXPECT_TRUE(err[0].starts_with("orbivex-lightcurve: M0 = ")) << err[0];
  EXPECT_TRUE(err[0].ends_with(" (6 observations" + said)) << err[0];
  ExpectFitLine(err[0].substr(std::string_view("orbivex-lightcurve: ").size()), DirectFit(rows));

  std::vector<std::string> table_arguments = selection;
  table_arguments.push_back("A3");
  const Outcome table = RunCommand(RunLightCurveCommand, table_arguments);
  ASSERT_EQ(table.status, 0) << table.err;
  const std::vector<std::string> lines = Lines(table.out);
  EXPECT_EQ(lines.at(0), "Tsuchinshan-ATLAS (C/2023 A3): 6 of 13 observations in Vds.dat, elements from Komet.dat");
  EXPECT_EQ(lines.size(), 3 + 6 + 5u) << table.out;
  EXPECT_EQ(lines.back(), err[0].substr(std::string_view("orbivex-lightcurve: ").size()));
}

TEST_F(LightCurveSelectionCommand, AWrongSelectionIsRefusedAndAnEmptyOneEndsWithStatusOne) {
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
  EXPECT_EQ(lines.at(lines.size() - 2),
            "before perihelion: nothing to fit (no observation; selected: from 2024-10-01)");
  EXPECT_TRUE(lines.back().starts_with("after perihelion: M0 = ")) << lines.back();
  EXPECT_TRUE(lines.back().ends_with(" (7 observations, 1 upper limit left out; selected: from 2024-10-01)"))
      << lines.back();
}

// The affine map of a panel from a quantity to a coordinate, found from the
// marks themselves: coordinate = offset + scale * value.
struct Axis {
  double offset, scale, worst;  // worst: the largest distance of a mark from the map
};
Axis AxisThrough(const std::vector<double>& values, const std::vector<double>& coordinates) {
  const LeastSquaresLine line = NormalEquations(values, coordinates);
  double worst = 0;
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
    const double mjd = MjdFromDate(20, 8, 2024, 19) + 3.0 * static_cast<double>(i);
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

  const Outcome csv = RunCommand(RunLightCurveCommand, {"--csv", "--split", "A3"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::vector<CsvRow> before, after;
  std::map<std::string, CsvRow> by_instant;
  for (const CsvRow& row : ReadCsv(csv.out)) {
    (row.law == "before" ? before : after).push_back(row);
    EXPECT_EQ(row.law, row.when < "2024-09-27 20:00" ? "before" : "after") << row.when;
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
  EXPECT_TRUE(after_line.ends_with(" (" + std::to_string(after.size() - 1) + " observations, 1 upper limit left out)"))
      << after_line;
  const std::string before_law = before_line.substr(std::string_view("before perihelion: ").size());
  const std::string after_law = after_line.substr(std::string_view("after perihelion: ").size());
  ExpectFitLine(before_law, DirectFit(before));
  ExpectFitLine(after_law, DirectFit(after));
  const FitNumbers fit_before = ReadFitLine(before_law), fit_after = ReadFitLine(after_law);
  EXPECT_GT(std::fabs(fit_before.m0 - fit_after.m0) + std::fabs(fit_before.n - fit_after.n), 0.3);

  const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + "Split.svg");
  XmlReader reader(std::string(bytes.begin(), bytes.end()));
  const std::unique_ptr<XmlElement> svg = reader.Document();
  ASSERT_NE(svg, nullptr) << reader.error;
  const auto group = [&](const std::string& of_class) -> const XmlElement& {
    for (const XmlElement* g : svg->All("g"))
      if (g->Attribute("class") == of_class) return *g;
    ADD_FAILURE() << "no group " << of_class;
    return *svg;
  };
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
  const XmlElement& reduced = group("reduced-observations");
  ASSERT_EQ(reduced.children.size(), 35u);
  std::vector<double> log_r, reduced_magnitude, xs, ys;
  std::map<std::string, std::pair<std::string, std::string>> style_of;  // observer: shape and colour
  std::map<std::pair<std::string, std::string>, std::set<std::string>> observers_of;
  for (const auto& mark : reduced.children) {
    ASSERT_EQ(mark->children.size(), 1u);
    const std::string tip = mark->children[0]->text;  // "2024-08-20 19:00 UT: 5.41 (AAA01, method M)"
    const CsvRow& row = by_instant.at(tip.substr(0, 16));
    // The centre of a circle, a square, a diamond "Mx,y-4.5 ..." or a
    // limit's triangle "Mx-5,y-3 ...".
    double x = 0, y = 0;
    if (mark->name == "circle") {
      x = std::stod(mark->Attribute("cx"));
      y = std::stod(mark->Attribute("cy"));
    } else if (mark->name == "rect") {
      x = std::stod(mark->Attribute("x")) + 3.2;
      y = std::stod(mark->Attribute("y")) + 3.2;
    } else {
      ASSERT_EQ(std::sscanf(mark->Attribute("d").c_str(), "M%lf,%lf", &x, &y), 2);
      const bool limit = mark->Attribute("fill") == "none";
      EXPECT_EQ(limit, row.upper_limit);
      x += limit ? 5 : 0;
      y += limit ? 3 : 4.5;
    }
    log_r.push_back(std::log10(row.sun_distance));
    xs.push_back(x);
    reduced_magnitude.push_back(row.reduced);
    ys.push_back(y);
    EXPECT_GT(x, reduced_box[0]);
    EXPECT_LT(x, reduced_box[2]);
    const std::size_t open = tip.find('('), close = tip.find(',', open);
    const std::string observer = open == std::string::npos ? "" : tip.substr(open + 1, close - open - 1);
    if (!row.upper_limit && !observer.empty()) {
      style_of[observer] = {mark->name, mark->Attribute("stroke")};
      observers_of[{mark->name, mark->Attribute("stroke")}].insert(observer);
    }
  }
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
    for (const char* end : {"1", "2"}) {
      const double r = std::pow(
          10, (std::stod(reduced_lines[kind]->Attribute(std::string("x") + end)) - x_axis.offset) / x_axis.scale);
      const double m =
          (std::stod(reduced_lines[kind]->Attribute(std::string("y") + end)) - y_axis.offset) / y_axis.scale;
      EXPECT_NEAR(m, fit.m0 + fit.n * 2.5 * 0.434 * std::log(r), 0.03);
    }
  }
  EXPECT_EQ(reduced_lines.count("law"), 1u);

  // Marks by observer: the six most frequent each their own, the other two
  // alike; the legend names them, and gives both laws with their errors.
  EXPECT_EQ(style_of.size(), 8u);
  EXPECT_EQ(observers_of.size(), 7u);
  EXPECT_EQ(observers_of[style_of["GGG07"]], (std::set<std::string>{"GGG07", "HHH08"}));
  std::vector<std::string> legend;
  for (const XmlElement* text : svg->All("text")) legend.push_back(text->text);
  for (const char* entry :
       {"AAA01: 9", "BBB02: 7", "CCC03: 5", "DDD04: 4", "EEE05: 3", "FFF06: 3", "2 other observers: 4"})
    EXPECT_NE(std::find(legend.begin(), legend.end(), entry), legend.end()) << entry;
  EXPECT_NE(std::find(legend.begin(), legend.end(), "Fitted before perihelion: " + before_law), legend.end());
  EXPECT_NE(std::find(legend.begin(), legend.end(),
                      "Fitted after perihelion: " + after_law.substr(0, after_law.find(" (")) + " (" +
                          std::to_string(after.size() - 1) + " observations)"),
            legend.end());
  EXPECT_EQ(group("observations").children.size(), 35u);
}

}  // namespace
