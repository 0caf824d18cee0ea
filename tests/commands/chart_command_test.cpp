// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-chart: a comet passing the Beehive cluster (M 44) drawn over the
// cluster's stars, each at the place one gnomonic projection gives it, north
// up and east to the left, with every position of the comet, its dates and
// magnitudes, the tail's arrows and the elements' note; the stars' names and
// figures unless told otherwise; damaged records of the catalogues left out
// in one note; missing or foreign catalogues and wrong command lines
// refused; no file written but the picture and the deep-sky extract in the
// cache; and the README's picture as the installed catalogues draw it.
#include "commands/chart_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "chart/deep_sky_extract.h"
#include "chart/test_catalogues.h"
#include "commands/import_command.h"
#include "ephemeris/twilight.h"
#include "planning_test.h"
#include "platform/dos.h"
#include "support/southern_reference.h"
#include "support/xml_reader.h"

namespace {

// Ten stars of M 44 by their Hipparcos numbers, as stellarium-data gives
// them, a Tycho-2 star without one, and one far away.
const std::vector<TestStar> kBeehive = {{42556, 130.11255, 19.54481, 6.25},
                                        {42516, 130.02674, 20.00779, 6.35},
                                        {42549, 130.09203, 19.66994, 6.40},
                                        {42523, 130.04772, 19.97113, 6.60},
                                        {42485, 129.92773, 19.77846, 6.65},
                                        {42542, 130.08394, 19.34900, 6.75},
                                        {42600, 130.23457, 19.58034, 6.75},
                                        {42497, 129.96132, 19.54082, 6.80},
                                        {42578, 130.18003, 19.71931, 6.80},
                                        {42673, 130.45867, 19.87417, 6.90},
                                        {0, 130.5, 20.2, 10.05},
                                        {7, 200, -30, 5.0}};

const std::vector<TestDeepSkyObject> kObjects = {{130.1, 19.667, 3.46, 3.1, 1.1667, 0, 90, 2632, 0, 44}};

struct Picture {
  std::unique_ptr<XmlElement> root;
  std::vector<const XmlElement*> Circles(std::string_view kind) const {
    std::vector<const XmlElement*> found;
    for (const XmlElement* c : root->All("circle"))
      if (c->Attribute("class") == kind) found.push_back(c);
    return found;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const XmlElement* t : root->All("text")) texts.push_back(t->text);
    return texts;
  }
  // The labels of the chart, without their halos.
  std::vector<std::string> Labels() const {
    std::vector<std::string> texts;
    for (const XmlElement* g : root->All("g"))
      if (g->Attribute("class") == "labels" || g->Attribute("class") == "constellations")
        for (const XmlElement* t : g->All("text")) texts.push_back(t->text);
    return texts;
  }
};

std::string TitleOf(const XmlElement* e) {
  const std::vector<const XmlElement*> titles = e->All("title");
  return titles.empty() ? std::string() : titles.front()->text;
}

double Number(const XmlElement* e, const std::string& attribute) { return std::stod(e->Attribute(attribute)); }

class ChartCommand : public ::testing::Test {
 protected:
  ChartCommand() {
    ResetProgramState();
    std::ostringstream out, err;
    EXPECT_EQ(RunImportCommand({DEMO_DATA "/CometEls.txt"}, out, err), 0) << err.str();
  }
  Outcome Run(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = DrawChartCommand(arguments, out, err, catalogues, ChartCacheFolder());
    return {status, out.str(), err.str()};
  }
  Picture Read(const std::string& name) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + name);
    XmlReader reader(std::string(bytes.begin(), bytes.end()));
    Picture picture{reader.Document()};
    EXPECT_TRUE(picture.root) << reader.error;
    return picture;
  }
  ScratchDirectory dir;
  ScratchCacheHome home{dir.path()};
  std::string catalogues = WriteTestCatalogues(dir.path(), kBeehive, kObjects);
  // 29P/Schwassmann-Wachmann stood still a degree north of M 44 in December 2023.
  const std::vector<std::string> beehive = {"--from", "2023-11-20", "--step",      "5",  "--count",
                                            "12",     "--svg",      "beehive.svg", "29P"};
};

TEST_F(ChartCommand, DrawsTheClustersStarsWhereOneProjectionPutsThem) {
  const Outcome run = Run(beehive);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Schwassmann-Wachmann (29P) in beehive.svg: 12 positions 2023-11-20 to 2024-01-14, every 5 days at "
            "18:44 UT (evening limit of astronomical twilight), 12 in the field of 6.0 degrees; 11 stars to "
            "magnitude 10.5, 1 deep-sky object to 13.5\n");
  // The elements of the demo data are of 2026, moved back under the planets;
  // on their orbit alone their note goes on the chart too.
  EXPECT_EQ(run.err, "");
  const std::string note = "Elements of epoch 2026-05-31, over a year from 2023.11.20: positions uncertain";
  std::vector<std::string> two_body = beehive;
  std::replace(two_body.begin(), two_body.end(), std::string("beehive.svg"), std::string("two-body.svg"));
  two_body.insert(two_body.begin(), "--two-body");
  const Outcome conic = Run(two_body);
  EXPECT_EQ(conic.err, "orbivex-chart: " + note + "\n");
  const std::vector<std::string> conic_texts = Read("two-body.svg").Texts();
  EXPECT_NE(std::find(conic_texts.begin(), conic_texts.end(), note), conic_texts.end());
  const Picture picture = Read("beehive.svg");
  ASSERT_TRUE(picture.root);

  std::map<std::uint32_t, const XmlElement*> by_hip;
  for (const XmlElement* star : picture.Circles("star")) {
    const std::string title = TitleOf(star);
    if (title.starts_with("HIP ")) by_hip[static_cast<std::uint32_t>(std::stoul(title.substr(4)))] = star;
  }
  ASSERT_EQ(by_hip.size(), 10u);
  EXPECT_EQ(TitleOf(by_hip[42556]), "HIP 42556, mag 6.25, RA 8h 40m 27.0s, Dec +19\u00b0 32\u2032 41\u2033 (2000.0)");
  EXPECT_EQ(picture.Circles("star").size(), 11u);

  const std::vector<std::string> texts = picture.Texts();
  EXPECT_EQ(std::find(texts.begin(), texts.end(), note), texts.end());
  // The scale bar is two degrees long at the centre.
  const XmlElement* scale = picture.root->All("g")[0];
  for (const XmlElement* g : picture.root->All("g"))
    if (g->Attribute("class") == "scale") scale = g;
  std::istringstream bar(scale->All("polyline").front()->Attribute("points"));
  double x0, x1, y;
  char comma;
  bar >> x0 >> comma >> y >> x1 >> comma >> y >> x1 >> comma >> y;
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2\u00b0"), texts.end());
  const double pixels_per_degree = (x1 - x0) / 2;
  ASSERT_GT(pixels_per_degree, 100);

  // Every pair of stars far enough apart for the tenth of a pixel of the
  // picture not to count: distances in proportion to the angles within 1 %,
  // the one further north higher up, the one further east to the left.
  for (const TestStar& a : kBeehive)
    for (const TestStar& b : kBeehive) {
      if (a.hip >= b.hip || !by_hip.count(a.hip) || !by_hip.count(b.hip)) continue;
      const double dx = Number(by_hip[b.hip], "cx") - Number(by_hip[a.hip], "cx");
      const double dy = Number(by_hip[b.hip], "cy") - Number(by_hip[a.hip], "cy");
      const double angle = AngleBetween(SkyDirection(a.ra, a.dec), SkyDirection(b.ra, b.dec));
      if (angle < 0.15) continue;
      EXPECT_NEAR(std::hypot(dx, dy) / (angle * pixels_per_degree), 1, 0.01) << a.hip << " " << b.hip;
      const double east = (b.ra - a.ra) * std::cos(a.dec * M_PI / 180), north = b.dec - a.dec;
      if (std::abs(north) > 0.02) {
        EXPECT_EQ(dy<0, north> 0) << a.hip << " " << b.hip;
      }
      if (std::abs(east) > 0.02) {
        EXPECT_EQ(dx<0, east> 0) << a.hip << " " << b.hip;
      }
    }

  // Every position with its date, time, place, magnitude and the tail's
  // direction; the dates with the magnitudes beside the marks where they
  // fit, the first and the last at least, and the tail's arrows at them.
  const std::vector<const XmlElement*> comet = picture.Circles("comet");
  ASSERT_EQ(comet.size(), 12u);
  EXPECT_TRUE(TitleOf(comet[0]).starts_with(
      "2023-11-20 18:44 UT: RA 8h 43m 56.4s, Dec +20\u00b0 30\u2032 21\u2033 (2000.0), mag 15.7, tail towards "
      "position angle "))
      << TitleOf(comet[0]);
  EXPECT_TRUE(TitleOf(comet[11]).starts_with("2024-01-14 18:44 UT: RA 8h 28m 5")) << TitleOf(comet[11]);
  for (const char* date : {"2023 Nov 20 \u00b7 15.7m", "2024 Jan 14 \u00b7 15.5m"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), date), texts.end()) << date;
  std::size_t arrows = 0;
  for (const XmlElement* g : picture.root->All("g"))
    if (g->Attribute("class") == "tail") arrows = g->All("polygon").size();
  EXPECT_EQ(arrows, 2u);
  // Later positions stand further west, to the right.
  EXPECT_LT(Number(comet[0], "cx"), Number(comet[11], "cx"));

  const std::vector<const XmlElement*> objects = picture.Circles("object");
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_TRUE(TitleOf(objects[0]).starts_with("M 44 = NGC 2632, mag 3.1, 70\u2032, RA 8h 40m 24.0s"))
      << TitleOf(objects[0]);
  std::size_t outlines = 0;
  for (const XmlElement* e : picture.root->All("ellipse")) outlines += e->Attribute("class") == "outline";
  EXPECT_EQ(outlines, 1u);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "M 44"), texts.end());
}

// At a southern site the positions' default time is the evening limit of
// the twilight chosen, as the reference's Sun gives it to two minutes.
TEST_F(ChartCommand, ASouthernSitesEveningLimitOfAnyTwilight) {
  const SouthernReference south = ReadSouthernReference(COMMAND_FIXTURES "/reference_south.csv");
  int checked = 0;
  for (const DayLimits& day : south.limits) {
    if (day.site.longitude != -18.4 || day.date.month != 6 || day.date.day != 21 || day.depth == 0) continue;
    SCOPED_TRACE(day.depth);
    const Outcome run = Run({"--lat", "-33.9", "--lon", "-18.4", "--ut-correction", "-2", "--from", "2024-06-21",
                             "--count", "1", "--twilight", DepthText(day.depth), "--svg", "south.svg", "29P"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string said = " UT (evening limit of " + TwilightKind(day.depth) + " twilight)";
    const std::size_t at = run.out.find(said);
    ASSERT_NE(at, std::string::npos) << run.out;
    const double evening =
        MjdFromDate(21, 6, 2024, std::stoi(run.out.substr(at - 5, 2)) + std::stoi(run.out.substr(at - 2, 2)) / 60.0);
    EXPECT_NEAR(evening, *day.set, 2.0 / 1440) << run.out;
    ++checked;
  }
  EXPECT_EQ(checked, 3);
}

TEST_F(ChartCommand, AnswersWhatItCannotDrawWithoutWritingAFile) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* says;
  };
  const std::vector<Case> cases = {
      {{"29P"}, 2, "--svg FILE is missing"},
      {{"--svg", "chart.svg"}, 2, "COMET is missing"},
      {{"--svg", "Komet.dat", "29P"}, 2, "\"Komet.dat\" is no name of an SVG file"},
      {{"--svg", "c.svg", "--field", "90", "29P"}, 2, "--field: 90 is out of range (0.5 to 60)"},
      {{"--svg", "c.svg", "--limit", "12", "29P"}, 2, "--limit: 12 is out of range (0 to 10.5)"},
      {{"--svg", "c.svg", "--time", "25:00", "29P"}, 2, "--time hours: 25 is out of range"},
      {{"--svg", "c.svg", "--csv", "29P"}, 2, "unknown option --csv"},
      {{"--svg", "c.svg", "Halley-Bopp"}, 1, "no comet in Komet.dat has \"Halley-Bopp\""},
      // C/2023 A3 crossed 60 degrees of sky in the twenty days after its perihelion.
      {{"--svg", "c.svg", "--from", "2024-10-01", "--count", "20", "tsuchinshan"}, 1, "more than the 60"},
  };
  for (const Case& c : cases) {
    const Outcome run = Run(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(FindFiles(dir.path(), "*.svg"), std::vector<std::string>{});
}

TEST_F(ChartCommand, NamesThePackageOrTheFileOfAForeignCatalogue) {
  catalogues = dir.path() + "nowhere";
  Outcome run = Run(beehive);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("sudo apt-get install stellarium-data"), std::string::npos) << run.err;

  catalogues = dir.path() + "stellarium";
  const std::string path = StarFilePath(catalogues, 2);
  StarFileHeader newer = TestStarHeader(2);
  newer.minor_version = 9;
  WriteFileBytes(path, StarFileBytes(2, {}, newer));
  run = Run(beehive);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(path + " is a star catalogue of format 0, version 0.9"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("apt-get"), std::string::npos) << run.err;
  EXPECT_FALSE(FileNameExists(dir.path() + "beehive.svg"));
}

TEST_F(ChartCommand, ReplacesAnOldPictureInOneStepAndKeepsTheExtractInTheCache) {
  WriteFileBytes(dir.path() + "beehive.svg", {'o', 'l', 'd'});
  ASSERT_EQ(Run(beehive).status, 0);
  EXPECT_GT(ReadFileBytes(dir.path() + "beehive.svg").size(), 1000u);
  EXPECT_EQ(FindFiles(dir.path(), "*"), (std::vector<std::string>{"Komet.dat", "beehive.svg"}));
  EXPECT_EQ(FindFiles(dir.path(), ".orbivex-*"), std::vector<std::string>{});
  EXPECT_EQ(FindFiles(home.cache() + "/orbivex/", "*"), std::vector<std::string>{"deep-sky-objects.extract"});
  // --help shows the examples, and draws nothing.
  const Outcome help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Examples:\n  orbivex-chart --svg a3.svg tsuchinshan"), std::string::npos);
}

TEST_F(ChartCommand, NamesTheStarsAndDrawsTheFiguresUnlessToldNot) {
  catalogues = WriteTestCatalogues(
      dir.path() + "named-", kBeehive, kObjects,
      {" 42556|_(\"Praesepe Prima\") 1\n", " 42556|\u03b5_Cnc\n 42516|39_Cnc\n", "Cnc 1  42516 42673\n"});
  for (const bool plain : {false, true}) {
    std::vector<std::string> arguments = beehive;
    if (plain) arguments.insert(arguments.begin(), {"--no-names", "--no-figures"});
    const Outcome run = Run(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture picture = Read("beehive.svg");
    ASSERT_TRUE(picture.root);
    const std::vector<std::string> texts = picture.Labels();
    // A star fainter than the proper names' limit goes by its letter.
    for (const char* label : {"\u03b5", "39", "Cnc"})
      EXPECT_EQ(std::count(texts.begin(), texts.end(), label), plain ? 0 : 1) << label << " " << plain;
    std::size_t figures = 0;
    for (const XmlElement* g : picture.root->All("g")) figures += g->Attribute("class") == "figures";
    EXPECT_EQ(figures, plain ? 0u : 1u);
    bool titled = false;
    for (const XmlElement* star : picture.Circles("star"))
      titled = titled || TitleOf(star).starts_with("Praesepe Prima, \u03b5 Cnc, HIP 42556, mag 6.25");
    EXPECT_EQ(titled, !plain);
  }
}

TEST_F(ChartCommand, SaysOnceWhatItLeftOutOfDamagedCatalogues) {
  // Five stars of one zone zeroed where they stand, as by a failing disk,
  // and an object whose magnitude is minus infinity.
  std::vector<TestStar> stars = kBeehive;
  for (int k = 0; k < 5; ++k) stars.push_back({static_cast<std::uint32_t>(900 + k), 130.3 + 0.01 * k, 20.3, 8.0});
  std::vector<TestDeepSkyObject> objects = kObjects;
  objects.push_back({130.3, 20.1, -INFINITY, -INFINITY, 0.1, 0.1, 0, 2650});
  catalogues = WriteTestCatalogues(dir.path() + "damaged-", stars, objects);
  std::vector<std::uint8_t> level2 = ReadFileBytes(StarFilePath(catalogues, 2));
  std::fill(level2.begin() + 32 + 4 * 320, level2.end(), 0);
  WriteFileBytes(StarFilePath(catalogues, 2), level2);
  const Outcome run = Run(beehive);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("orbivex-chart: left out as damaged: 5 star records and 1 deep-sky record of the catalogues"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("; 11 stars to magnitude 10.5, 1 deep-sky object to 13.5"), std::string::npos) << run.out;
  const std::vector<std::uint8_t> svg = ReadFileBytes(dir.path() + "beehive.svg");
  EXPECT_EQ(std::string(svg.begin(), svg.end()).find("NGC 2650"), std::string::npos);
}

// The README's picture is the one the command draws from the installed
// catalogues, byte for byte.
TEST_F(ChartCommand, DrawsTheReadmesPictureFromTheInstalledCatalogues) {
  catalogues = std::string(kStellariumFolder);
  if (!FileNameExists(StarFilePath(catalogues, 3))) GTEST_SKIP() << "stellarium-data is not installed";
  std::vector<std::string> arguments = beehive;
  arguments[7] = "29p.svg";
  const Outcome run = Run(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadFileBytes(dir.path() + "29p.svg") == ReadFileBytes(DEMO_DATA "/../docs/chart-demo.svg"))
      << "the picture has changed: if that is meant, write it into docs/chart-demo.svg for the README";
  EXPECT_EQ(run.out,
            "Schwassmann-Wachmann (29P) in 29p.svg: 12 positions 2023-11-20 to 2024-01-14, every 5 days at 18:44 UT "
            "(evening limit of astronomical twilight), 12 in the field of 6.0 degrees; 444 stars to magnitude 10.5, 4 "
            "deep-sky objects to 13.5\n");
}

TEST_F(ChartCommand, ThePicturesNameIsEchoedEscaped) {
  std::vector<std::string> arguments = beehive;
  arguments[7] = "\x1b]0;title\a.svg";
  const Outcome run = Run(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("Schwassmann-Wachmann (29P) in \\x1b]0;title\\x07.svg: ")) << run.out;
}

}  // namespace
