// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_text.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/text_file.h"

namespace {

TEST(ObservationText, ALineIsStoredAsTheInputFormStoresIt) {
  const TextObservation good = ObservationFromText(
      " Hale-Bopp | C/1995 O1 | 1997-03-29 | 19:45 | s | [-0.8: | a | 5.0 | b |  | 7 | >14.0 | 8 | 15 | 345 | DEM01 |"
      " Example observation ");
  ASSERT_TRUE(good.observation) << good.error;
  const ObservationRecord& o = *good.observation;
  EXPECT_EQ(o.comet_name, "Hale-Bopp                       ");
  EXPECT_EQ(o.provisional_designation, "C/1995 O1   ");
  EXPECT_EQ(o.obs_year, 1997);
  EXPECT_EQ(o.obs_month, 3);
  EXPECT_EQ(o.obs_day, 29);
  EXPECT_EQ(o.day_thousandths, 823);  // 19:45 is 1185 minutes
  EXPECT_EQ(o.magnitude_method, "S");
  EXPECT_EQ(o.brightness, "[-0.8:");
  EXPECT_EQ(o.magnitude_reference, "A ");
  EXPECT_EQ(o.aperture, "5.0 ");
  EXPECT_EQ(o.instrument_type, "B");
  EXPECT_EQ(o.focal_ratio, "  ");
  EXPECT_EQ(o.magnification, "7   ");
  EXPECT_EQ(o.coma_diameter, ">14.0");
  EXPECT_EQ(o.degree_of_condensation, "8 ");
  EXPECT_EQ(o.tail_length, "15   ");
  EXPECT_EQ(o.tail_position_angle, "345");
  EXPECT_EQ(o.observer_code, "DEM01");
  EXPECT_EQ(o.remarks[0], "Example observation");
  EXPECT_EQ(o.fst, "");
}

TEST(ObservationText, ALineThatIsNoObservationSaysWhy) {
  const std::string good = "X | | 1997-03-29 | 19:45 | S | 9.0 | AA | 5.0 | B | | 7 | 14.0 | 8 | | 345 | DEM01 | r";
  ASSERT_TRUE(ObservationFromText(good).observation);
  struct Case {
    std::string from, to;
    const char* reason;
  };
  const Case cases[] = {
      {"| r", "", "16 fields, not 17"},
      {"| r", "| r | s", "18 fields, not 17"},  // a "|" in the remark
      {"X |", " |", "no comet"},
      {"1997-03-29", "1997-02-29", "date 1997-02-29 19:45 is no UT date and time"},
      {"19:45", "24:00", "is no UT date and time"},
      {"9.0", "9", "magnitude 9 is no number of three characters"},
      {"5.0", "5", "aperture 5 is no number"},
      {"14.0", "14", "coma 14 is no number"},
      {"8 | |", "8 | x |", "tail x is no number"},
      {"| S |", "| SB |", "a code has too many letters"},
  };
  for (const Case& c : cases) {
    std::string line = good;
    line.replace(line.find(c.from), c.from.size(), c.to);
    const TextObservation read = ObservationFromText(line);
    EXPECT_FALSE(read.observation) << line;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
  }
}

TEST(ObservationText, TheDemoObservationsAreExamplesOfTheDemoComets) {
  TextFile comets;
  ASSERT_TRUE(comets.OpenRead(ORBIVEX_DATA_DIR "/CometEls.txt"));
  std::string elements, line;
  while (comets.ReadLine(line)) elements += line + "\n";
  TextFile text;
  ASSERT_TRUE(text.OpenRead(ORBIVEX_DATA_DIR "/Observations.txt"));
  std::vector<ObservationRecord> observations;
  for (int number = 1; text.ReadLine(line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const TextObservation read = ObservationFromText(line);
    ASSERT_TRUE(read.observation) << "line " << number << ": " << read.error;
    const ObservationRecord& o = *read.observation;
    std::string designation = o.provisional_designation.str();
    designation.erase(designation.find_last_not_of(' ') + 1);
    EXPECT_NE(elements.find(designation), std::string::npos) << "line " << number;
    EXPECT_NE(o.remarks[0].view().find("Example"), std::string::npos) << "line " << number;
    observations.push_back(o);
  }
  EXPECT_GE(observations.size(), 3u);
  SortNewestFirst(observations);
  for (std::size_t n = 1; n < observations.size(); ++n) {
    const ObservationRecord& newer = observations[n - 1];
    const ObservationRecord& older = observations[n];
    EXPECT_GE(std::tuple(newer.obs_year, newer.obs_month, newer.obs_day, newer.day_thousandths),
              std::tuple(older.obs_year, older.obs_month, older.obs_day, older.day_thousandths));
  }
}

}  // namespace
