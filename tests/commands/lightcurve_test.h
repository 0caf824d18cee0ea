// SPDX-License-Identifier: GPL-3.0-or-later
// The ground of the tests of orbivex-lightcurve: observation records and
// their file, the fit line read back, the comet of the reference with its
// instants, and refusals that must leave a folder as it was.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "commands/lightcurve_command.h"
#include "observations/observation_record.h"
#include "planning_test.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"

// --- The files the command reads ----------------------------------------------------

inline ObservationRecord Observation(std::string_view name, double mjd, std::string_view brightness,
                                     std::string_view designation = "C/2023 A3") {
  ObservationRecord o;
  o.comet_name = PadRight(name, 32);
  o.provisional_designation = PadRight(designation, 12);
  const CalendarDate date = DateFromMjd(mjd);
  o.obs_year = date.year;
  o.obs_month = date.month;
  o.obs_day = date.day;
  // The reference's instants fall between whole thousandths; the record's
  // real holds them all the same.
  o.day_thousandths = date.hour / 24 * 1000;
  o.brightness = PadRight(brightness, 6);
  o.remarks[0] = "Test observation";
  return o;
}

inline void WriteObservationsFile(const std::string& path, const std::vector<ObservationRecord>& observations) {
  RecordFile file(kObservationRecordSize);
  ASSERT_TRUE(file.Create(path));
  for (std::size_t n = 0; n < observations.size(); ++n)
    WriteObservationRecord(file, static_cast<std::int32_t>(n), observations[n]);
}

inline std::string Magnitude(double m) { return FormatReal(m, 0, 2); }

// The fit line's numbers.
struct FitNumbers {
  double m0 = NAN, m0_error = NAN, n = NAN, n_error = NAN;
  std::string rest;  // what follows the last number
};

inline FitNumbers ReadFitLine(const std::string& line) {
  FitNumbers fit;
  int end = 0;
  if (std::sscanf(line.c_str(), "M0 = %lf \u00b1 %lf, N = %lf \u00b1 %lf%n", &fit.m0, &fit.m0_error, &fit.n,
                  &fit.n_error, &end) == 4 ||
      std::sscanf(line.c_str(), "M0 = %lf \u00b1 %lf, N = %lf%n", &fit.m0, &fit.m0_error, &fit.n, &end) == 3 ||
      std::sscanf(line.c_str(), "M0 = %lf, N = %lf%n", &fit.m0, &fit.n, &end) == 2)
    fit.rest = line.substr(static_cast<std::size_t>(end));
  return fit;
}

// The scatter of visual estimates, a tenth or so.
constexpr double kScatter[] = {0.08, -0.12, 0.05, 0.15, -0.07, -0.02, 0.11, -0.14, 0.03, -0.09, 0.06, 0.13, -0.10};

class LightCurveCommand : public PlanningTest {
 protected:
  LightCurveCommand() {
    for (const CommandReference& r : reference)
      if (r.comet.comet_name.view().starts_with("Tsuchinshan-ATLAS")) instants.push_back(&r);
    comet = instants.at(0)->comet;
    WriteConfiguration(dir.path() + "Orbivex.cfg", "Komet", instants[0]->site);
  }

  static double LawMagnitude(double m0, double n, const CommandReference& r) {
    return m0 + 5 * std::log10(r.earth_distance) + 2.5 * n * std::log10(r.sun_distance);
  }
  static CometRecord Named(CometRecord record, const char* name) {
    record.comet_name = PadCometName(name);
    return record;
  }

  std::vector<const CommandReference*> instants;  // the comet's, one night's evening and morning among them
  CometRecord comet;                              // M0 6.50, N 3.20
};

struct Case {
  std::vector<std::string> arguments;
  int status;
  std::string message;  // part of what stands on standard error
};

// Each case ends with its status and message, prints nothing on standard
// output and leaves `folder` as it was.
inline void ExpectRefusedWritingNothing(std::span<const Case> cases, const std::string& folder) {
  const std::vector<std::string> files = FindFiles(folder, "*");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Outcome run = RunCommand(RunLightCurveCommand, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FindFiles(folder, "*"), files);
  }
}
