// SPDX-License-Identifier: GPL-3.0-or-later
// What a chart takes of the sky: the stars of its frame to a limit that
// keeps it to 1,500 of them unless one is asked for, the deep-sky objects
// to three magnitudes fainter, the names, and the figures' lines with
// their stars beyond the field.
#include "chart/chart_sky.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "test_catalogues.h"

namespace {

// 2,000 stars on a grid within 2 degrees of RA 10 h, Dec +20, with every
// magnitude from 6.0 to 10.5 in the files' steps of 0.05; four more outside
// the frame of five degrees but inside the sky read for its corners, and a
// bright star ten degrees north.
std::vector<TestStar> CrowdedField() {
  std::vector<TestStar> stars;
  for (int k = 0; k < 2000; ++k)
    stars.push_back({static_cast<std::uint32_t>(k + 1), 148 + 4.0 * (k % 50) / 50 / std::cos(20 * M_PI / 180),
                     18 + 4.0 * (k / 50) / 40, 6.0 + 0.05 * (k * 37 % 91)});
  for (const double dra : {-1.0, 1.0})
    for (const double ddec : {-3.3, 3.3}) stars.push_back({0, 150 + dra, 20 + ddec, 9.5});
  stars.push_back({5000, 150, 30, 5.0});
  return stars;
}

class ChartSkyTest : public ::testing::Test {
 protected:
  ScratchDirectory dir;
  ChartField field{TangentFrameAt(SkyDirection(150, 20)), 5};
  std::string folder = WriteTestCatalogues(dir.path(), CrowdedField(),
                                           {
                                               {150.2, 20.1, 99, 12, 0.1, 0.1, 0, 3001},
                                               {150.3, 20.2, 99, 13, 0.1, 0.1, 0, 3002},
                                               {150.4, 20.3, 99, 14, 0.1, 0.1, 0, 3003},
                                               {150.5, 20.4, 99, 99, 0.1, 0.1, 0, 3004},  // no magnitude
                                           },
                                           {"  1|_(\"Prima\") 1\n", "  2|\u03b1_Sex\n", "Sex 1  1 5000\n"});
};

std::vector<std::string> ObjectNames(const ChartSky& sky) {
  std::vector<std::string> names;
  for (const DeepSkyEntry& object : sky.objects) names.push_back(object.names.front());
  return names;
}

TEST_F(ChartSkyTest, KeepsACrowdedFrameToItsBrighterStars) {
  const ChartSky sky = ReadChartSky(folder, field, {});
  EXPECT_LE(sky.stars.size(), kMostChartStars);
  // The limit is the faintest tenth that keeps to the number.
  EXPECT_DOUBLE_EQ(sky.limit * 10, std::round(sky.limit * 10));
  const std::vector<TestStar> all = CrowdedField();
  const auto to = [&](double limit) {
    return std::count_if(all.begin(), all.begin() + 2000,
                         [&](const TestStar& s) { return s.magnitude <= limit + 1e-9; });
  };
  EXPECT_EQ(static_cast<std::size_t>(to(sky.limit)), sky.stars.size());
  EXPECT_GT(static_cast<std::size_t>(to(sky.limit + 0.1)), kMostChartStars);
  EXPECT_TRUE(std::all_of(sky.stars.begin(), sky.stars.end(),
                          [&](const CatalogueStar& s) { return s.magnitude <= sky.limit; }));
  EXPECT_DOUBLE_EQ(sky.object_limit, sky.limit + 3);
  EXPECT_EQ(ObjectNames(sky), std::vector<std::string>{"NGC 3001"});
}

TEST_F(ChartSkyTest, KeepsTheLimitAskedFor) {
  ChartSkyChoices choices;
  choices.limit = 10.5;
  const ChartSky sky = ReadChartSky(folder, field, choices);
  EXPECT_EQ(sky.stars.size(), 2000u);  // the four outside the frame left out
  EXPECT_EQ(sky.limit, 10.5);
  // Down to 13.5, and an object of no known magnitude at the full depth only.
  EXPECT_EQ(ObjectNames(sky), (std::vector<std::string>{"NGC 3001", "NGC 3002", "NGC 3004"}));
  choices.limit = 7;
  EXPECT_EQ(ObjectNames(ReadChartSky(folder, field, choices)), std::vector<std::string>{});
}

TEST_F(ChartSkyTest, NamesTheStarsAndDrawsTheFiguresAskedFor) {
  ChartSkyChoices choices;
  const ChartSky sky = ReadChartSky(folder, field, choices);
  EXPECT_EQ(sky.names.of_hip.at(1).proper, "Prima");
  EXPECT_EQ(sky.names.of_hip.at(2).designations, std::vector<std::string>{"\u03b1 Sex"});
  ASSERT_EQ(sky.figures.size(), 1u);
  EXPECT_EQ(sky.figures[0].abbreviation, "Sex");
  ASSERT_EQ(sky.figures[0].lines.size(), 1u);
  EXPECT_EQ(sky.figures[0].lines[0].from.hip, 1u);
  EXPECT_EQ(sky.figures[0].lines[0].to.hip, 5000u);
  EXPECT_NEAR(sky.figures[0].lines[0].to.dec, 30, 1e-4);
  // Without them their files are not read at all.
  for (const std::string& path : {ProperNamesPath(folder), DesignationsPath(folder), FiguresPath(folder)})
    ASSERT_TRUE(EraseFile(path));
  choices.names = choices.figures = false;
  const ChartSky plain = ReadChartSky(folder, field, choices);
  EXPECT_TRUE(plain.names.of_hip.empty());
  EXPECT_TRUE(plain.figures.empty());
}

}  // namespace
