// The light curve's picture: the one the README shows, of the demo data, is
// what the program draws from them, byte for byte.
#include "analysis/light_curve_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/law_fit.h"
#include "analysis/light_curve.h"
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

TEST(LightCurvePicture, TheDemoPictureIsTheOneTheReadmeShows) {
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
  const std::optional<LawFit> fit = FitLaw(points, comet->magnitude_n);
  ASSERT_TRUE(fit.has_value());
  const std::string picture = LightCurvePicture(*comet, points, *fit, orbit, message).Document();
  EXPECT_EQ(messages, "");
  EXPECT_TRUE(picture == ContentOf(ORBIVEX_SOURCE_DIR "/docs/lightcurve-demo.svg"))
      << "the picture has changed: if that is meant, write it into docs/lightcurve-demo.svg for the README";
}

}  // namespace
