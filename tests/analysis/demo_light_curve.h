// SPDX-License-Identifier: GPL-3.0-or-later
// The demo folder's light curve of C/2023 A3, from the elements and the
// observations in data/ as make run turns them into its files.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/light_curve.h"
#include "elements/mpc_import.h"
#include "ephemeris/request.h"
#include "observations/observation_text.h"
#include "platform/pascal_text.h"

struct DemoLightCurve {
  CometRecord comet;
  OrbitSetup orbit;
  std::vector<LightCurvePoint> points;  // all 18, oldest first
  std::string messages;                 // the solvers' warnings, if any
};

inline std::vector<std::string> LinesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline DemoLightCurve ReadDemoLightCurve() {
  DemoLightCurve demo{};
  std::optional<CometRecord> comet;
  for (const std::string& line : LinesOf(ORBIVEX_SOURCE_DIR "/data/CometEls.txt")) {
    const auto read = CometFromMpcLine(line);
    if (const CometRecord* record = std::get_if<CometRecord>(&read);
        record != nullptr && record->comet_name.view().starts_with("Tsuchinshan"))
      comet = *record;
  }
  if (!comet) {
    ADD_FAILURE() << "no C/2023 A3 in data/CometEls.txt";
    return demo;
  }
  demo.comet = *comet;
  std::vector<ObservationRecord> observations;
  for (const std::string& line : LinesOf(ORBIVEX_SOURCE_DIR "/data/Observations.txt")) {
    if (Trimmed(line).empty() || Trimmed(line).front() == '#') continue;
    const TextObservation read = ObservationFromText(line);
    if (!read.observation) ADD_FAILURE() << read.error;
    if (read.observation) observations.push_back(*read.observation);
  }
  SortNewestFirst(observations);
  demo.orbit = OrbitSetupFrom(demo.comet);
  demo.points = LightCurvePoints(
      observations, ObservationsOfComet("tsuchinshan", demo.comet), demo.orbit,
      [&](std::string_view text) { demo.messages += text; },
      [](const LeftOutObservation& o) { ADD_FAILURE() << "left out: " << o.observer << " at " << o.mjd.value_or(0); });
  EXPECT_EQ(demo.points.size(), 18u);
  return demo;
}
