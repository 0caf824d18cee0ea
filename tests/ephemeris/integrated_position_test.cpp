// SPDX-License-Identifier: GPL-3.0-or-later
// Positions from elements of any age: comets of one orbit solution in two
// lists of the Minor Planet Center 0.76 years apart (elements_pairs.txt),
// the earlier elements moved under the planets to the later list's epoch
// and compared there with the later ones, as the Center's own propagation
// puts them; and what the integration's neighbours rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "astro/calendar.h"
#include "astro/time_scales.h"
#include "elements/mpc_import.h"
#include "ephemeris/position.h"
#include "ephemeris/request.h"
#include "reference_positions.h"

namespace {

void Ignore(std::string_view) {}

struct Pair {
  std::string name;
  CometRecord earlier, later;
};

std::vector<Pair> ReadPairs() {
  std::ifstream in(EPHEMERIS_FIXTURES "/elements_pairs.txt");
  std::vector<CometRecord> records;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto read = CometFromMpcLine(line);
    if (const CometRecord* record = std::get_if<CometRecord>(&read))
      records.push_back(*record);
    else
      ADD_FAILURE() << std::get<std::string>(read) << ": " << line;
  }
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i + 1 < records.size(); i += 2)
    pairs.push_back(
        {records[i].provisional_designation.str() + " " + records[i].comet_name.str(), records[i], records[i + 1]});
  return pairs;
}

// Arcseconds between two positions of one instant, seen from the Earth.
double Apart(const CometPosition& a, const CometPosition& b) { return AngleBetween(a.geocentric, b.geocentric) * 3600; }

struct Misses {
  std::vector<double> integrated, two_body;
  double p2005_l1_integrated = NAN, p2005_l1_two_body = NAN;
};

Misses MissesOf(const std::vector<Pair>& pairs) {
  Misses misses;
  for (const Pair& pair : pairs) {
    const OrbitSetup later = OrbitSetupFrom(pair.later);
    const double t = CenturiesFromMjd(later.epoch->mjd);
    const CometPosition truth = CometPositionAt(later, t, 0, Ignore);
    const CometPosition integrated = CometPositionAt(OrbitSetupFrom(pair.earlier), t, 0, Ignore);
    const CometPosition conic = CometPositionAt(OrbitSetupFrom(pair.earlier, Motion::kTwoBody), t, 0, Ignore);
    EXPECT_TRUE(integrated.integrated) << pair.name;
    EXPECT_FALSE(conic.integrated) << pair.name;
    misses.integrated.push_back(Apart(integrated, truth));
    misses.two_body.push_back(Apart(conic, truth));
    if (pair.name.find("P/2005 L1") != std::string::npos) {
      misses.p2005_l1_integrated = misses.integrated.back();
      misses.p2005_l1_two_body = misses.two_body.back();
    }
  }
  return misses;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double ShareWithin(const std::vector<double>& values, double limit) {
  return static_cast<double>(std::count_if(values.begin(), values.end(), [&](double v) { return v <= limit; })) /
         static_cast<double>(values.size());
}

TEST(IntegratedPosition, ReproducesTheMinorPlanetCentersPropagation) {
  const std::vector<Pair> pairs = ReadPairs();
  ASSERT_GE(pairs.size(), 50u);
  const Misses misses = MissesOf(pairs);
  // 53 of the 55 within 1 arcsecond, the elements' own precision (the
  // median is 0.23), and every one within 3.
  EXPECT_LT(Median(misses.integrated), 0.3);
  EXPECT_GE(ShareWithin(misses.integrated, 1), 0.95);
  EXPECT_EQ(ShareWithin(misses.integrated, 3), 1);
  // Two-body motion misses them by arcseconds (7.5 the median), and
  // P/2005 L1, nearing Jupiter, by ten minutes of arc (0.4 arcseconds
  // integrated).
  EXPECT_GT(Median(misses.two_body), 4);
  EXPECT_LT(misses.p2005_l1_integrated, 2);
  EXPECT_GT(misses.p2005_l1_two_body, 500);
}

// No position of the table moves by 0.01 arcsecond with a tolerance ten
// times tighter.
TEST(IntegratedPosition, ATighterToleranceMovesNoPosition) {
  for (const Pair& pair : ReadPairs()) {
    OrbitSetup orbit = OrbitSetupFrom(pair.earlier);
    OrbitSetup tighter = orbit;
    tighter.motion = IntegratedMotion(orbit, {IntegratorSettings{}.tolerance / 10});
    const double t = CenturiesFromMjd(OrbitSetupFrom(pair.later).epoch->mjd);
    EXPECT_LT(Apart(CometPositionAt(orbit, t, 0, Ignore), CometPositionAt(tighter, t, 0, Ignore)), 0.01) << pair.name;
  }
}

// Elements of 1950.0 are turned to 2000.0 before the integration, which
// runs in 2000.0 and is not precessed again: they give the positions of the
// same elements turned to 2000.0 beforehand (1P/Halley of the references,
// both ways) as closely as their conics do.
TEST(IntegratedPosition, ElementsOf1950ArePrecessedOnce) {
  CometRecord of_2000, of_1950;
  for (const Reference& r : ReadReferences())
    if (r.name.starts_with("1P/Halley")) (r.comet.equinox == 1950 ? of_1950 : of_2000) = r.comet;
  for (CometRecord* comet : {&of_1950, &of_2000}) comet->epoch_text = PadDateText("2061-08-06");
  ASSERT_EQ(of_1950.equinox, 1950);
  for (const double mjd : {MjdFromDate(1, 1, 2040, 0), MjdFromDate(1, 1, 2080, 0)}) {
    const double t = CenturiesFromMjd(mjd);
    const CometPosition a = CometPositionAt(OrbitSetupFrom(of_1950), t, 0, Ignore);
    const CometPosition b = CometPositionAt(OrbitSetupFrom(of_2000), t, 0, Ignore);
    const CometPosition conic_a = CometPositionAt(OrbitSetupFrom(of_1950, Motion::kTwoBody), t, 0, Ignore);
    const CometPosition conic_b = CometPositionAt(OrbitSetupFrom(of_2000, Motion::kTwoBody), t, 0, Ignore);
    ASSERT_TRUE(a.integrated && b.integrated);
    EXPECT_NEAR(Apart(a, b), Apart(conic_a, conic_b), 0.05) << mjd;
    EXPECT_LT(Apart(a, b), 1) << mjd;
    // The planets' pull shows.
    EXPECT_GT(Apart(a, conic_a), 10) << mjd;
  }
}

// The bound of the planets' pull without the integration holds for every
// comet of the table, a few days from its epoch, where it is small, as
// over months, where it is mostly none.
TEST(IntegratedPosition, ThePlanetsMoveNoCometBeyondTheirBound) {
  int small = 0;
  for (const Pair& pair : ReadPairs()) {
    const OrbitSetup orbit = OrbitSetupFrom(pair.earlier);
    OrbitSetup conic = orbit;
    conic.motion = nullptr;
    const OutputFrame frame = OutputFrameOf(orbit, 0);
    for (const double days : {3.0, 40.0, 278.0}) {
      const double tt = CenturiesFromMjd(orbit.epoch->mjd + days);
      const SunFromEarth sun{tt, {1, 0, 0}};
      const CometPosition from_conic = CometPositionAt(conic, frame, sun, Ignore);
      const std::optional<double> bound = DisplacementFromConic(orbit, frame, from_conic, tt, 0.5);
      ASSERT_TRUE(bound.has_value()) << pair.name;
      small += days == 3 && *bound < 1e-5;
      for (const double later : {0.0, 0.5}) {
        const SunFromEarth then{tt + later / 36525, {1, 0, 0}};
        const Vector3 a = CometPositionAt(orbit, frame, then, Ignore).heliocentric.position;
        const Vector3 b = CometPositionAt(conic, frame, then, Ignore).heliocentric.position;
        EXPECT_LE(Length({a.x - b.x, a.y - b.y, a.z - b.z}), *bound) << pair.name << " " << days;
      }
    }
  }
  EXPECT_GE(small, 50);
  // A record without an epoch moves on its conic.
  CometRecord undated = ReadPairs().front().earlier;
  undated.epoch_text = PadDateText("");
  const OrbitSetup orbit = OrbitSetupFrom(undated);
  EXPECT_EQ(orbit.motion, nullptr);
  EXPECT_FALSE(DisplacementFromConic(orbit, OutputFrameOf(orbit, 0), CometPosition{}, 0, 0.5).has_value());
}

}  // namespace
