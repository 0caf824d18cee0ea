// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-lightcurve: observations that follow a law give it back, the
// picture shows every one of them, M0 is fitted alone when N cannot be, and
// a wrong command line or a missing file writes nothing.
#include "commands/lightcurve_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "commands/icq_command.h"
#include "ephemeris/elements_age.h"
#include "lightcurve_test.h"
#include "observations/observation_record.h"
#include "planning_test.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "support/light_curve_svg.h"
#include "support/xml_reader.h"
#include "tools/icq.h"

namespace {

// The law the test observations follow, with the decimal logarithm itself
// rather than the program's 0.434, and the distances of the independent
// reference.
constexpr double kTrueM0 = 7.2;
// Both numbers differ from the law of the elements, M0 6.5 and N 3.2, so that a run printing the
// elements' law as its fit cannot pass: N is off by 1.2, while the check below allows two errors
// of at most 0.5 each, 1.0 in all.
constexpr double kTrueN = 4.4;

TEST_F(LightCurveCommand, ObservationsThatFollowALawGiveItBack) {
  // The loops below take instants[i] for each entry of kScatter, so a shorter reference must stop
  // the test here, before an index runs past its end.
  ASSERT_GE(instants.size(), std::size(kScatter));
  CometRecord tempel = Named(comet, "Tempel");
  // Named changes the name alone: the picture test finds C/2023 A3 in the title of a renamed
  // record. Without a designation of its own this comet would answer to "C/2023a3" as well, and
  // the CSV run below could pick the wrong record.
  tempel.provisional_designation = PadDesignation("10P");
  WriteElementsFile(dir.path() + "Komet.dat", {tempel, comet});
  std::vector<ObservationRecord> observations;
  for (std::size_t i = 0; i < std::size(kScatter); ++i) {
    // The magnitude comes from the reference's distances and a known scatter, not from the
    // program's own positions, so the fit is tested against numbers it had no part in. The ":" of
    // the fifth estimate marks it uncertain; it still counts among the 13 that are fitted.
    std::string brightness = Magnitude(LawMagnitude(kTrueM0, kTrueN, *instants[i]) + kScatter[i]);
    if (i == 4) brightness += ":";
    observations.push_back(Observation("Tsuchinshan-ATLAS", instants[i]->mjd, brightness));
    // Another comet at the same instants, and limits far brighter than the
    // comet: neither may move the fit.
    observations.push_back(Observation("Tempel", instants[i]->mjd, "1.00", "10P"));
    // The remainder is 1 for i = 1, 5 and 9 of the 13, which makes the three limits counted below.
    // Half a day's shift gives each an instant of its own, as the strictly rising dates of the CSV
    // need.
    if (i % 4 == 1) observations.push_back(Observation("Tsuchinshan-ATLAS", instants[i]->mjd + 0.5, "[2.0"));
  }
  // This record has a good brightness and an impossible month, the next a good date and no number
  // for a brightness. Each can therefore enter just one of the two notes, and each note must count
  // one record.
  ObservationRecord no_date = Observation("Tsuchinshan-ATLAS", instants[0]->mjd, "5.0");
  no_date.obs_month = 13;
  observations.push_back(no_date);
  observations.push_back(Observation("Tsuchinshan-ATLAS", instants[1]->mjd, "bright"));
  WriteObservationsFile(dir.path() + "Vds.dat", observations);

  const Outcome table = RunCommand(RunLightCurveCommand, {"tsuchinshan"});
  ASSERT_EQ(table.status, 0) << table.err;
  // The fit line is the last line of the table, after the observations.
  const FitNumbers fit = ReadFitLine(Lines(table.out).back());
  // The fit is held to its own stated error, so that error needs bounds as well: a huge one would
  // let any M0 and N pass, and one near zero would mean that the scatter was not measured.
  EXPECT_NEAR(fit.m0, kTrueM0, 2 * fit.m0_error) << table.out;
  EXPECT_NEAR(fit.n, kTrueN, 2 * fit.n_error) << table.out;
  EXPECT_GT(fit.n_error, 0.01);
  EXPECT_LT(fit.n_error, 0.5);
  EXPECT_EQ(fit.rest, " (13 observations, 3 upper limits left out)");
  EXPECT_EQ(table.err,
            "orbivex-lightcurve: 1 record without a possible date and time left out\n"
            "orbivex-lightcurve: 1 record without a magnitude left out\n");

  // Every observation of the comet, oldest first, at the reference's
  // distances; its law is that of the elements, M0 6.50 and N 3.20.
  const Outcome csv = RunCommand(RunLightCurveCommand, {"--csv", "C/2023a3"});
  // The comet is found by its designation this time, typed without the blank and in lower case,
  // where the first run used part of the name.
  ASSERT_EQ(csv.status, 0) << csv.err;
  // With --csv the standard output holds nothing but the CSV, so the fit line goes to the error
  // stream with the program's name before it.
  EXPECT_NE(csv.err.find("orbivex-lightcurve: M0 = "), std::string::npos);
  const std::vector<std::string> lines = Lines(csv.out);
  // One header, 13 seen estimates and 3 limits. The two faulty records and the 13 of Tempel are in
  // neither group.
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
    // MjdFromDate takes day, month, year and hours in that order, while the CSV writes year first:
    // of "2024-09-25" the day starts at 8, the month at 5 and the year at 0.
    const double mjd = MjdFromDate(static_cast<std::int16_t>(std::stoi(f[0].substr(8, 2))),
                                   static_cast<std::int16_t>(std::stoi(f[0].substr(5, 2))),
                                   static_cast<std::int16_t>(std::stoi(f[0].substr(0, 4))), number(1));
    EXPECT_GT(mjd, previous);
    previous = mjd;
    limits += f[3] == "1";
    uncertain += f[4] == "1";
    // A limit lies half a day from its reference instant, so the search below would find nothing
    // for it.
    if (f[3] == "1") continue;
    // The row is matched to the reference by its time, within 1e-5 of a day, which is under a
    // second. The pointer stays null when no instant fits, and the assertion then stops before it
    // is read.
    const CommandReference* r = nullptr;
    for (const CommandReference* candidate : instants)
      if (std::fabs(candidate->mjd - mjd) < 1e-5) r = candidate;
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(number(5), r->sun_distance, 1e-5);
    EXPECT_NEAR(number(6), r->earth_distance, 1e-5);
    // The reduced magnitude takes out the distance from the Earth: at 0.5 au, 5 log delta is
    // -1.505, and an estimate of 5.0 becomes 6.505.
    EXPECT_NEAR(number(7), number(2) - 5 * std::log10(r->earth_distance), 2e-3);
    // The predicted column must follow the law of the elements closely. The 0.005 covers the
    // program's 0.434 for log10 e: at 0.4 au the term 2.5 * 3.2 * log r is -3.18 and shifts by
    // about 0.002. The fitted column gets 0.2 instead, since the scatter of the estimates moves
    // the fitted law.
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
  // The same records go two ways: written straight to an observations file, and as ICQ lines
  // through the import. Whatever the import loses or alters shows as a difference between the two
  // runs at the end.
  std::string archive;
  for (std::size_t i = 0; i < std::size(kScatter); ++i) {
    ObservationRecord o =
        Observation("Tsuchinshan-ATLAS", instants[i]->mjd,
                    Magnitude(LawMagnitude(kTrueM0, kTrueN, *instants[i]) + kScatter[i]) + (i == 2 ? ":" : ""));
    typed.push_back(o);
    if (i == 4) typed.push_back(Observation("Tsuchinshan-ATLAS", instants[i]->mjd + 1, "[9.5"));
  }
  // The records are changed in place, before the line is made and before Typed.dat is written, so
  // both ways carry the same coarser time. 837 thousandths become 830, and anything below 10
  // becomes 10, not 0.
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

  // The first round compares the printed table, the second the CSV. Both runs of a round must also
  // agree in their error stream, where the fit line of the CSV goes.
  for (const char* csv : {"--svg=Out.svg", "--csv"}) {
    const Outcome from_typed = RunCommand(RunLightCurveCommand, {csv, "--observations", "Typed", "tsuchinshan"});
    const Outcome from_imported = RunCommand(RunLightCurveCommand, {csv, "--observations", "Imported", "tsuchinshan"});
    ASSERT_EQ(from_typed.status, 0) << from_typed.err;
    std::string expected = from_typed.out;
    // Output that names its observations file differs there by right, so the nine characters of
    // "Typed.dat" are exchanged before comparing. Where the name does not occur, the text is
    // compared as it stands.
    if (const std::size_t at = expected.find("Typed.dat"); at != std::string::npos)
      expected.replace(at, 9, "Imported.dat");
    EXPECT_EQ(from_imported.out, expected);
    EXPECT_EQ(from_imported.err, from_typed.err);
  }
}

TEST_F(LightCurveCommand, ThePictureShowsEveryObservationAndEscapesItsTexts) {
  // The name holds all five characters that XML reserves: & < > and both quotes. One left
  // unescaped in a text or a tip could break the document, and one escaped twice would come back
  // from the reader changed.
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
  // The title element names the document but is not drawn in it, so the same words must also stand
  // in the picture as a text, and once.
  int shown_title = 0;
  for (const XmlElement* text : svg->All("text")) shown_title += text->text == title;
  EXPECT_EQ(shown_title, 1);

  // Every observation inside the frame, each with its tip, a limit's with
  // its "[".
  const XmlElement* frame = svg->All("clipPath").at(0)->children.at(0).get();
  // The clip rectangle of the plot serves as its frame. Width and height are added to the corner
  // to get the right and lower edges, since y grows downwards in SVG.
  const double left = std::stod(frame->Attribute("x")), top = std::stod(frame->Attribute("y"));
  const double right = left + std::stod(frame->Attribute("width")),
               bottom = top + std::stod(frame->Attribute("height"));
  std::map<std::string, int> marks;
  for (const DrawnMark& m : MarksOf(*svg, "observations")) {
    const std::string kind = m.paint->Attribute("class");
    ++marks[kind];
    EXPECT_GT(m.x, left);
    EXPECT_LT(m.x, right);
    EXPECT_GT(m.y, top);
    EXPECT_LT(m.y, bottom);
    EXPECT_NE(m.tip.find(kind == "limit" ? " UT: [" : " UT: "), std::string::npos);
  }
  // Thirteen estimates, of which the third is uncertain, leave 12 plain ones; the two limits
  // appended after them make 15 marks.
  EXPECT_EQ(marks, (std::map<std::string, int>{{"seen", 12}, {"uncertain", 1}, {"limit", 2}}));

  // The two laws as curves across the whole frame, and dates under it.
  std::map<std::string, std::size_t> curves;
  // A point is written "x,y" and so holds one comma, which makes the split give one field more
  // than there are points: over 200 fields mean at least 200 points. A class that was not drawn
  // counts 0 in the map and fails.
  for (const XmlElement* line : svg->All("polyline"))
    curves[line->Attribute("class")] = SplitCsv(line->Attribute("points")).size();
  EXPECT_GT(curves["law"], 200u);
  EXPECT_GT(curves["fit"], 200u);
  int dates = 0;
  // A date such as 2024-10-05 is known by its ten characters, its year and its second dash, which
  // keeps longer texts that begin with a date out of the count.
  for (const XmlElement* text : svg->All("text"))
    dates += text->text.size() == 10 && text->text.starts_with("2024-") && text->text[7] == '-';
  EXPECT_GE(dates, 3);
}

TEST_F(LightCurveCommand, WhereNCannotBeFittedMZeroIsFittedAloneWithThatOfTheElements) {
  WriteElementsFile(dir.path() + "Komet.dat", {comet});
  // The reference's instants by their dates; those of 2024-10-20 lie hours
  // apart.
  const auto at = [&](const char* date, std::size_t which = 0) {
    // The count goes down just where comet and date both match, because && stops at the first
    // condition that fails. With which = 1 the first match lowers it to 0 and the second is
    // returned.
    for (const CommandReference& r : reference)
      if (r.comet.comet_name.view().starts_with("Tsuchinshan-ATLAS") && r.date == date && which-- == 0) return &r;
    ADD_FAILURE() << "no reference instant on " << date;
    // The failure is already recorded; a valid address lets the case run on without a null
    // pointer.
    return &reference.front();
  };
  struct Case {
    std::vector<const CommandReference*> observed;
    std::string rest;
  };
  // The first two cases have too few observations. The third has enough, but too small a range of
  // distances: 0.014 in log r is a factor of 1.03, where the 0.05 asked for is one of 1.12.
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

TEST_F(LightCurveCommand, RefusalsAndFailuresWriteNothing) {
  CometRecord short_designation = Named(comet, "Short");
  short_designation.provisional_designation = PadDesignation("A3");
  // The order of the records matters, as the cases below address them by number from 0: #3 is
  // Short, and #7 lies beyond the four.
  WriteElementsFile(dir.path() + "Komet.dat",
                    {comet, Named(comet, "Decoy"), Named(comet, "Limits only"), short_designation});
  std::vector<ObservationRecord> observations;
  for (std::size_t i = 0; i < 4; ++i) {
    observations.push_back(Observation("Tsuchinshan-ATLAS", instants[i]->mjd, "5.0"));
    // This brightness is a limit and uncertain at once. It must count as a limit, so that its
    // comet has four observations and none to fit.
    observations.push_back(Observation("Limits only", instants[i]->mjd, "[11.0:"));
  }
  WriteObservationsFile(dir.path() + "Vds.dat", observations);
  // Status 2 stands for a command line that is refused, 1 for a run that fails on what it finds in
  // the files or cannot write. Most cases ask for a picture, so one written in spite of the error
  // would show in the folder.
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
  // The listing and both files are read before the first run and compared after the last. Out.svg,
  // made further down, has to be erased before that comparison.
  const std::vector<std::string> files = FindFiles(dir.path(), "*");
  const std::vector<std::uint8_t> elements = ReadFileBytes(dir.path() + "Komet.dat");
  const std::vector<std::uint8_t> stored = ReadFileBytes(dir.path() + "Vds.dat");
  ExpectRefusedWritingNothing(cases, dir.path());
  // A picture that cannot be written leaves the old one as it was.
  WriteFileBytes(dir.path() + "Out.svg", {'o', 'l', 'd'});
  {
    // The braces end the failing writes before the runs that have to succeed.
    FailingWrites failing(0);
    const Outcome run = RunCommand(RunLightCurveCommand, {"--svg", "Out.svg", "A3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write Out.svg"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(ReadFileBytes(dir.path() + "Out.svg"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  // A run that succeeds writes the picture alone.
  EXPECT_EQ(RunCommand(RunLightCurveCommand, {"--svg", "Out.svg", "A3"}).status, 0);
  // The old content was three bytes long, so any other size shows that the picture took its place.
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
  WriteFileBytes(dir.path() + "pictures/.orbivex-scratch-Ab12Cd34Ef56", std::vector<std::uint8_t>(4096, 0x3C));
  // A run that succeeds must also clear away what the killed one left, so that the picture stands
  // alone in its folder.
  ASSERT_EQ(RunCommand(RunLightCurveCommand, {"--svg", "pictures/Out.svg", "A3"}).status, 0);
  EXPECT_EQ(FindFiles(dir.path() + "pictures/", "*"), std::vector<std::string>{"Out.svg"});

  struct PictureCase {
    std::string svg;
    // The whole text after the program's name. It is compared in full, unlike the parts of
    // messages searched for above, because it must also say whether an old picture remains or none
    // was made.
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
    // Skipped before anything is set up: run as the superuser, this case would create New.svg and
    // upset the listings that follow.
    if (c.write_protected && ::geteuid() == 0) continue;  // write protection does not hold the superuser back
    std::optional<FailingWrites> failing;
    if (c.failing_disk) failing.emplace(0);
    if (c.write_protected)
      std::filesystem::permissions(dir.path() + "pictures",
                                   std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const Outcome run = RunCommand(RunLightCurveCommand, {"--svg", c.svg, "A3"});
    // Permissions come back right after the run, ahead of the checks, since later steps write in
    // this folder again.
    std::filesystem::permissions(dir.path() + "pictures", std::filesystem::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orbivex-lightcurve: " + c.message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FindFiles(dir.path() + "pictures/", "*"), std::vector<std::string>{"Out.svg"});
    EXPECT_EQ(ReadFileBytes(dir.path() + "pictures/Out.svg"), picture);
  }
  // Another program writing it just then.
  SoundRecorder clock;
  // The lock is held until the test ends, so the run meets it for certain. The picture must then
  // keep its bytes.
  const LockHeldElsewhere other(dir.path() + "pictures/Out.svg");
  const Outcome run = RunCommand(RunLightCurveCommand, {"--svg", "pictures/Out.svg", "A3"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orbivex-lightcurve: pictures/Out.svg is in use by another ORBIVEX program; nothing changed\n");
  EXPECT_EQ(ReadFileBytes(dir.path() + "pictures/Out.svg"), picture);
}

TEST_F(LightCurveCommand, HelpNamesEveryOptionAndTheColumns) {
  const Outcome run = RunCommand(RunLightCurveCommand, {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("Usage: orbivex-lightcurve [OPTION]... COMET\n"));
  // Besides the options the help has to give the facts a user needs to read the output: the least
  // span of log r for fitting N, what counts as one night, and the three columns that a selection
  // adds to the CSV.
  for (const char* text :
       {"--observations", "--file", "--svg", "--csv", "--help", "0.05", "Examples:", "Exit status",
        "reduced_magnitude,predicted_magnitude,fitted_magnitude", "--from", "--to", "--observer", "--method",
        "--no-uncertain", "--one-per-night", "--split", "local noon to noon", "observer,method,law"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

// Integrated positions need no note.
TEST_F(LightCurveCommand, TwoBodyPositionsFarFromTheirEpochAreSaidOnce) {
  // The changed epoch stays within this test, because the framework builds a new fixture for each
  // one.
  comet.epoch_text = PadDateText("2026-11-12");
  WriteElementsFile(dir.path() + "Komet.dat", {comet});
  std::vector<ObservationRecord> observations;
  for (std::size_t i = 0; i < 4; ++i)
    observations.push_back(
        Observation("Tsuchinshan-ATLAS", instants[i]->mjd, Magnitude(LawMagnitude(6.5, 3.2, *instants[i]))));
  WriteObservationsFile(dir.path() + "Vds.dat", observations);
  const Outcome two_body = RunCommand(RunLightCurveCommand, {"--two-body", "tsuchinshan"});
  ASSERT_EQ(two_body.status, 0) << two_body.err;
  // The note names the first observation's date. The exact comparison also shows that four
  // observations far from the epoch give one note, not four.
  EXPECT_EQ(two_body.err, "orbivex-lightcurve: Elements of epoch 2026-11-12, over a year from " +
                              ScreenDate(DateFromMjd(instants[0]->mjd)) + ": positions uncertain\n");
  const Outcome integrated = RunCommand(RunLightCurveCommand, {"tsuchinshan"});
  ASSERT_EQ(integrated.status, 0) << integrated.err;
  EXPECT_EQ(integrated.err, "");
}

}  // namespace
