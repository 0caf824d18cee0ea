// The light curve's pictures: those the README shows, of the demo data, are
// what the program draws from them, byte for byte.
#include "analysis/light_curve_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "analysis/light_curve.h"
#include "analysis/light_curve_analysis.h"
#include "elements/mpc_import.h"
#include "ephemeris/request.h"
#include "observations/observation_text.h"
#include "platform/pascal_text.h"

namespace {

std::vector<std::string> LinesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ContentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LightCurvePicture, TheDemoPicturesAreTheOnesTheReadmeShows) {
  // The demo folder's elements and observations, as make run makes them.
  std::optional<CometRecord> comet;
  for (const std::string& line : LinesOf(ORBIVEX_SOURCE_DIR "/data/CometEls.txt")) {
    const auto read = CometFromMpcLine(line);
    if (const CometRecord* record = std::get_if<CometRecord>(&read);
        record != nullptr && record->comet_name.view().starts_with("Tsuchinshan"))
      comet = *record;
  }
  ASSERT_TRUE(comet.has_value());
  std::vector<ObservationRecord> observations;
  for (const std::string& line : LinesOf(ORBIVEX_SOURCE_DIR "/data/Observations.txt")) {
    if (Trimmed(line).empty() || Trimmed(line).front() == '#') continue;
    const TextObservation read = ObservationFromText(line);
    ASSERT_TRUE(read.observation.has_value()) << read.error;
    observations.push_back(*read.observation);
  }
  SortNewestFirst(observations);

  const OrbitSetup orbit = OrbitSetupFrom(*comet);
  std::string messages;
  const auto message = [&](std::string_view text) { messages += text; };
  const std::vector<LightCurvePoint> points =
      LightCurvePoints(observations, ObservationsOfComet("tsuchinshan", *comet), orbit, message,
                       [](std::size_t record, const std::string& why) { ADD_FAILURE() << record << ": " << why; });
  ASSERT_EQ(points.size(), 18u);
  // The README's two pictures: the light curve, and the split analysis.
  for (const auto& [split, file] :
       {std::pair{false, "docs/lightcurve-demo.svg"}, {true, "docs/lightcurve-split.svg"}}) {
    SCOPED_TRACE(file);
    const LightCurveAnalysis analysis = AnalyseLightCurve(points, {}, split, orbit, 0);
    ASSERT_EQ(analysis.laws.size(), split ? 2u : 1u);
    const std::string picture = LightCurvePicture(*comet, analysis, orbit, message).Document();
    EXPECT_EQ(messages, "");
    EXPECT_TRUE(picture == ContentOf(std::string(ORBIVEX_SOURCE_DIR "/") + file))
        << "the picture has changed: if that is meant, write it into " << file << " for the README";
  }
}

}  // namespace
