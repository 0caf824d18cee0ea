// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-chart: a comet passing the Beehive cluster (M 44) drawn over the
// cluster's stars, each at the place one gnomonic projection gives it, north
// up and east to the left, with every position of the comet and its date;
// missing or foreign catalogues and wrong command lines refused, and no
// file written but the picture.
#include "commands/chart_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "chart/test_catalogues.h"
#include "commands/import_command.h"
#include "planning_test.h"
#include "platform/dos.h"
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
    const int status = DrawChartCommand(arguments, out, err, catalogues);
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
            "18:44 UT, 12 in the field of 6.0 degrees; 11 stars to magnitude 10.5, 1 deep-sky object\n");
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

  // The scale bar is a degree long at the centre.
  const XmlElement* scale = picture.root->All("g")[0];
  for (const XmlElement* g : picture.root->All("g"))
    if (g->Attribute("class") == "scale") scale = g;
  std::istringstream bar(scale->All("polyline").front()->Attribute("points"));
  double x0, x1, y;
  char comma;
  bar >> x0 >> comma >> y >> x1 >> comma >> y >> x1 >> comma >> y;
  const double pixels_per_degree = x1 - x0;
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

  // Every position with its date, time, place and magnitude; the dates
  // beside the marks where they fit, the first and the last at least.
  const std::vector<const XmlElement*> comet = picture.Circles("comet");
  ASSERT_EQ(comet.size(), 12u);
  EXPECT_EQ(TitleOf(comet[0]),
            "2023-11-20 18:44 UT: RA 8h 44m 01.3s, Dec +20\u00b0 29\u2032 35\u2033 (2000.0), mag 15.7");
  EXPECT_TRUE(TitleOf(comet[11]).starts_with("2024-01-14 18:44 UT: RA 8h 28m 5")) << TitleOf(comet[11]);
  const std::vector<std::string> texts = picture.Texts();
  for (const char* date : {"2023 Nov 20", "2024 Jan 14"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), date), texts.end()) << date;
  // Later positions stand further west, to the right.
  EXPECT_LT(Number(comet[0], "cx"), Number(comet[11], "cx"));

  const std::vector<const XmlElement*> objects = picture.Circles("object");
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_TRUE(TitleOf(objects[0]).starts_with("M 44 = NGC 2632, mag 3.1, 70\u2032, RA 8h 40m 24.0s"))
      << TitleOf(objects[0]);
  EXPECT_EQ(picture.root->All("ellipse").size(), 1u);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "M 44"), texts.end());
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

TEST_F(ChartCommand, ReplacesAnOldPictureInOneStep) {
  WriteFileBytes(dir.path() + "beehive.svg", {'o', 'l', 'd'});
  ASSERT_EQ(Run(beehive).status, 0);
  EXPECT_GT(ReadFileBytes(dir.path() + "beehive.svg").size(), 1000u);
  EXPECT_EQ(FindFiles(dir.path(), ".orbivex-*"), std::vector<std::string>{});
  // --help shows the examples, and draws nothing.
  const Outcome help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Examples:\n  orbivex-chart --svg a3.svg tsuchinshan"), std::string::npos);
}

TEST_F(ChartCommand, ThePicturesNameIsEchoedEscaped) {
  std::vector<std::string> arguments = beehive;
  arguments[7] = "\x1b]0;title\a.svg";
  const Outcome run = Run(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("Schwassmann-Wachmann (29P) in \\x1b]0;title\\x07.svg: ")) << run.out;
}

}  // namespace
