// SPDX-License-Identifier: GPL-3.0-or-later
// The season's picture: the one the README shows, of the demo data, is what
// the program draws from them, byte for byte, with its three panels; and the
// estimates wear the marks that the light curve gives their observers.
#include "analysis/season_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/light_curve_analysis.h"
#include "analysis/light_curve_picture.h"
#include "demo_light_curve.h"
#include "support/light_curve_svg.h"

namespace {

// The README's season: the demo's C/2023 A3 from 2024-09-01 to 2024-12-31 in
// nautical twilight, at the site of a folder without Orbivex.cfg.
constexpr ObservingSite kDemoSite{50, 10, 0};
const SeasonSetting kDemoSetting{kDemoSite, 12, 10};
constexpr int kDemoNights = 122;

std::vector<SeasonNight> DemoSeason(DemoLightCurve& demo) {
  return SeasonOf(demo.orbit, {1, 9, 2024, 0}, kDemoNights, kDemoSite, kDemoSetting.depth, kDemoSetting.min_altitude,
                  [&](std::string_view text) { demo.messages += text; });
}

TEST(SeasonPicture, TheDemoPictureIsTheOneTheReadmeShows) {
  DemoLightCurve demo = ReadDemoLightCurve();
  const std::vector<SeasonNight> nights = DemoSeason(demo);
  const std::string picture = SeasonPicture(demo.comet, demo.orbit, nights, demo.points, kDemoSetting).Document();
  EXPECT_EQ(demo.messages, "");
  std::ifstream in(ORBIVEX_SOURCE_DIR "/docs/season-demo.svg", std::ios::binary);
  EXPECT_TRUE(picture == std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()))
      << "the picture has changed: if that is meant, write it into docs/season-demo.svg for the README";

  // Above, a band for each night with a window; in the middle, the law
  // through every night and the estimates of these nights; below, the Moon.
  const std::unique_ptr<XmlElement> svg = ParsedSvg(picture);
  ASSERT_NE(svg, nullptr);
  std::size_t windows = 0;
  for (const SeasonNight& n : nights) windows += n.best.high_enough;
  EXPECT_GT(windows, 60u);
  EXPECT_EQ(GroupOfClass(*svg, "window").children.size(), windows);
  std::size_t in_season = 0;
  for (const LightCurvePoint& o : demo.points) in_season += o.mjd >= MjdFromDate(1, 9, 2024, 12);
  EXPECT_EQ(in_season, 14u);
  EXPECT_EQ(MarksOf(*svg, "observations").size(), in_season);
  std::map<std::string, std::size_t> drawn;
  for (const XmlElement* e : svg->All("path")) ++drawn[e->Attribute("class")];
  for (const XmlElement* e : svg->All("polyline")) ++drawn[e->Attribute("class")];
  EXPECT_EQ(drawn["dark-hours"], 1u);
  EXPECT_EQ(drawn["limit"], 2u);
  EXPECT_EQ(drawn["best"], 1u);
  EXPECT_EQ(drawn["law"], 1u);
  EXPECT_EQ(drawn["moon-lit"], 1u);
  EXPECT_EQ(drawn["moon-distance"], 1u);
}

TEST(SeasonPicture, AnObserverWearsTheMarkTheLightCurveGivesHim) {
  DemoLightCurve demo = ReadDemoLightCurve();
  // Eight observers: the six with the most estimates of the comet have
  // marks of their own, the first of them, whose four estimates are all
  // before the season, too.
  const char* const observers[] = {"AAA01", "AAA01", "AAA01", "AAA01", "BBB02", "CCC03", "BBB02", "DDD04", "CCC03",
                                   "BBB02", "EEE05", "FFF06", "CCC03", "GGG07", "DDD04", "HHH08", "EEE05", "FFF06"};
  for (std::size_t i = 0; i < demo.points.size(); ++i) demo.points[i].observer = observers[i];
  const std::unique_ptr<XmlElement> curve =
      ParsedSvg(LightCurvePicture(demo.comet, AnalyseLightCurve(demo.points, {}, false, demo.orbit, 0), demo.orbit,
                                  [](std::string_view) {})
                    .Document());
  const std::unique_ptr<XmlElement> season =
      ParsedSvg(SeasonPicture(demo.comet, demo.orbit, DemoSeason(demo), demo.points, kDemoSetting).Document());
  ASSERT_NE(curve, nullptr);
  ASSERT_NE(season, nullptr);
  const auto everyone = ObserverMarksOf(*curve);
  const auto some = ObserverMarksOf(*season);
  EXPECT_EQ(some.size(), 7u);
  EXPECT_EQ(some.count("AAA01"), 0u);
  for (const auto& [observer, mark] : some) EXPECT_EQ(mark, everyone.at(observer)) << observer;
}

}  // namespace
