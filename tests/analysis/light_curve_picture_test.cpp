// SPDX-License-Identifier: GPL-3.0-or-later
// The light curve's pictures: those the README shows, of the demo data, are
// what the program draws from them, byte for byte.
#include "analysis/light_curve_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "analysis/light_curve_analysis.h"
#include "demo_light_curve.h"

namespace {

std::string ContentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LightCurvePicture, TheDemoPicturesAreTheOnesTheReadmeShows) {
  DemoLightCurve demo = ReadDemoLightCurve();
  // The README's two pictures: the light curve, and the split analysis.
  for (const auto& [split, file] :
       {std::pair{false, "docs/lightcurve-demo.svg"}, {true, "docs/lightcurve-split.svg"}}) {
    SCOPED_TRACE(file);
    const LightCurveAnalysis analysis = AnalyseLightCurve(demo.points, {}, split, demo.orbit, 0);
    ASSERT_EQ(analysis.laws.size(), split ? 2u : 1u);
    const std::string picture = LightCurvePicture(demo.comet, analysis, demo.orbit, [&](std::string_view text) {
                                  demo.messages += text;
                                }).Document();
    EXPECT_EQ(demo.messages, "");
    EXPECT_TRUE(picture == ContentOf(std::string(ORBIVEX_SOURCE_DIR "/") + file))
        << "the picture has changed: if that is meant, write it into " << file << " for the README";
  }
}

}  // namespace
