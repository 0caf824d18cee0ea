// SPDX-License-Identifier: GPL-3.0-or-later
// Which estimates a light-curve analysis takes, and the law fitted to them:
// each option of the selection takes the estimates it describes, on a small
// table of estimates and on the demo data, and the fit of every selection,
// over the whole curve and on each side of perihelion, is the least-squares
// solution of its normal equations.
#include "analysis/selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "analysis/law_fit.h"
#include "analysis/light_curve_analysis.h"
#include "astro/calendar.h"
#include "demo_light_curve.h"
#include "support/least_squares.h"

namespace {

// The magnitude law's terms as the program has always taken them, with
// 0.434 for log10 e.
double DeltaTerm(double delta) { return 5 * 0.434 * std::log(delta); }
double RTerm(double r) { return 2.5 * 0.434 * std::log(r); }

double Mjd(const char* when) {  // "2024-10-05 23:30", UT
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  EXPECT_EQ(std::sscanf(when, "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute), 5) << when;
  return MjdFromDate(static_cast<std::int16_t>(day), static_cast<std::int16_t>(month), static_cast<std::int16_t>(year),
                     hour + minute / 60.0);
}

// An estimate as the light curve holds it, at distances r and delta.
LightCurvePoint Estimate(const char* when, std::string brightness, const char* observer, char method,
                         std::optional<double> aperture, double r, double delta) {
  LightCurvePoint o{};
  o.mjd = Mjd(when);
  o.upper_limit = brightness.starts_with('[');
  o.uncertain = brightness.ends_with(':');
  o.magnitude = std::stod(brightness.substr(o.upper_limit ? 1 : 0));
  o.brightness = brightness;
  o.observer = observer;
  o.method = method;
  o.aperture = aperture;
  o.position.sun_distance = r;
  o.position.earth_distance = delta;
  o.reduced = o.magnitude - DeltaTerm(delta);
  return o;
}

// Three observers over a month, several of them twice in a night, as a site
// 75 degrees west (local noon at 17 h UT) counts nights: the estimates of
// 23:30 UT and 09:00 UT the next date are one night's.
constexpr double kWest = 75;
const std::vector<LightCurvePoint> kEstimates = {
    Estimate("2024-10-01 23:30", "7.9", "AAA01", 'S', 5, 1.00, 1.30),   // 0
    Estimate("2024-10-03 10:00", "7.5", "BBB02", 'M', 20, 0.95, 1.25),  // 1
    Estimate("2024-10-05 23:30", "7.2:", "AAA01", 'S', 5, 0.90, 1.20),  // 2  night of 10-05 ...
    Estimate("2024-10-06 09:00", "7.0", "AAA01", 'M', 10, 0.88, 1.19),  // 3  ... the larger aperture
    Estimate("2024-10-08 02:00", "[8.0", "ccc03", 'B', 5, 0.80, 1.10),  // 4  night of 10-07: not seen ...
    Estimate("2024-10-08 04:00", "6.3", "ccc03", 'B', 25, 0.80, 1.10),  // 5  ... seen
    Estimate("2024-10-10 23:00", "6.0", "BBB02", 'S', 20, 0.70, 1.00),  // 6  night of 10-10: S ...
    Estimate("2024-10-11 03:00", "6.1", "BBB02", 'M', 20, 0.70, 1.00),  // 7  ... before M
    Estimate("2024-10-12 16:30", "5.6", "AAA01", ' ', {}, 0.62, 0.95),  // 8  night of 10-11, before noon
    Estimate("2024-10-12 17:30", "5.5", "AAA01", 'S', {}, 0.62, 0.95),  // 9  night of 10-12, after noon
    Estimate("2024-10-16 01:00", "5.0", "BBB02", 'B', 20, 0.55, 0.90),  // 10 night of 10-15: alike ...
    Estimate("2024-10-16 03:00", "5.1", "BBB02", 'B', 20, 0.55, 0.90),  // 11 ... the later
    Estimate("2024-10-20 23:59", "5.4", "ccc03", 'S', 5, 0.60, 0.85),   // 12
    Estimate("2024-10-21 00:00", "5.6:", "AAA01", 'M', 5, 0.62, 0.85),  // 13
    Estimate("2024-10-25 23:00", "6.2", "AAA01", 'S', {}, 0.75, 0.80),  // 14 night of 10-25: unknown aperture ...
    Estimate("2024-10-26 02:00", "6.3", "AAA01", 'M', 20, 0.75, 0.80),  // 15 ... a known one
    Estimate("2024-10-30 23:00", "6.9", "BBB02", 'S', 20, 0.90, 0.85),  // 16
};
const double kPerihelion = Mjd("2024-10-15 00:00");
constexpr double kElementsN = 4;

struct DirectFit {
  double m0, n;
  std::optional<double> m0_error, n_error;
};

// The fit of the seen estimates of `points` straight from the normal
// equations of m - 5 log delta = M0 + N 2.5 log r; with fewer than three,
// or log r spanning less than 0.05, M0 alone, the mean of m - 5 log delta
// - N 2.5 log r for N of the elements.
DirectFit NormalEquationsOf(const std::vector<LightCurvePoint>& points, double elements_n) {
  std::vector<double> x, y;
  double least = INFINITY, most = -INFINITY;
  for (const LightCurvePoint& o : points) {
    if (o.upper_limit) continue;
    x.push_back(RTerm(o.position.sun_distance));
    y.push_back(o.reduced);
    least = std::min(least, std::log10(o.position.sun_distance));
    most = std::max(most, std::log10(o.position.sun_distance));
  }
  const auto count = static_cast<double>(x.size());
  if (x.size() >= 3 && most - least >= 0.05) {
    const LeastSquaresLine line = NormalEquations(x, y);
    return {line.a, line.b, line.a_error, line.b_error};
  }
  double m0 = 0;
  for (std::size_t i = 0; i < x.size(); ++i) m0 += (y[i] - elements_n * x[i]) / count;
  if (x.size() < 2) return {m0, elements_n, {}, {}};
  double squares = 0;
  for (std::size_t i = 0; i < x.size(); ++i) squares += std::pow(y[i] - m0 - elements_n * x[i], 2);
  return {m0, elements_n, std::sqrt(squares / (count - 1) / count), {}};
}

void ExpectDirectFit(const std::optional<LawFit>& fit, const std::vector<LightCurvePoint>& points, double elements_n) {
  const std::size_t seen = std::count_if(points.begin(), points.end(), [](auto& o) { return !o.upper_limit; });
  ASSERT_EQ(fit.has_value(), seen > 0);
  if (!fit) return;
  const DirectFit direct = NormalEquationsOf(points, elements_n);
  EXPECT_NEAR(fit->m0, direct.m0, 1e-9);
  EXPECT_NEAR(fit->n, direct.n, 1e-9);
  ASSERT_EQ(fit->m0_error.has_value(), direct.m0_error.has_value());
  ASSERT_EQ(fit->n_error.has_value(), direct.n_error.has_value());
  if (direct.m0_error) {
    EXPECT_NEAR(*fit->m0_error, *direct.m0_error, 1e-9);
  }
  if (direct.n_error) {
    EXPECT_NEAR(*fit->n_error, *direct.n_error, 1e-9);
  }
  EXPECT_EQ(fit->fitted, seen);
  EXPECT_EQ(fit->upper_limits, points.size() - seen);
}

// The fit of the whole and of both sides of perihelion, each against the
// normal equations of its own points.
void ExpectDirectFits(const std::vector<LightCurvePoint>& selected, double perihelion, double elements_n) {
  const std::vector<FittedLaw> whole = FitLaws(selected, elements_n, std::nullopt);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].part, CurvePart::kWhole);
  ExpectDirectFit(whole[0].fit, selected, elements_n);
  std::vector<LightCurvePoint> before, after;
  for (const LightCurvePoint& o : selected) (o.mjd < perihelion ? before : after).push_back(o);
  const std::vector<FittedLaw> split = FitLaws(selected, elements_n, perihelion);
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(split[0].part, CurvePart::kBeforePerihelion);
  EXPECT_EQ(split[1].part, CurvePart::kAfterPerihelion);
  EXPECT_EQ(split[0].observations, before.size());
  EXPECT_EQ(split[1].observations, after.size());
  ExpectDirectFit(split[0].fit, before, elements_n);
  ExpectDirectFit(split[1].fit, after, elements_n);
}

std::vector<std::size_t> Indices(const std::vector<LightCurvePoint>& selected) {
  std::vector<std::size_t> indices;
  for (const LightCurvePoint& o : selected)
    for (std::size_t i = 0; i < kEstimates.size(); ++i)
      if (kEstimates[i].mjd == o.mjd && kEstimates[i].observer == o.observer) indices.push_back(i);
  return indices;
}

CalendarDate Date(std::int16_t year, std::int16_t month, std::int16_t day) { return {day, month, year, 0}; }

TEST(LightCurveSelection, EachOptionTakesWhatItSaysAndItsFitIsTheLeastSquaresOfThat) {
  struct Case {
    LightCurveSelection selection;
    std::vector<std::size_t> taken;
    std::string words;
  };
  const auto all = [] {
    std::vector<std::size_t> every;
    for (std::size_t i = 0; i < kEstimates.size(); ++i) every.push_back(i);
    return every;
  }();
  const Case cases[] = {
      {{}, all, ""},
      // Both ends of the window are whole UT dates.
      {{.from = Date(2024, 10, 21)}, {13, 14, 15, 16}, "from 2024-10-21"},
      {{.to = Date(2024, 10, 20)}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "up to 2024-10-20"},
      {{.from = Date(2024, 10, 5), .to = Date(2024, 10, 12)}, {2, 3, 4, 5, 6, 7, 8, 9}, "2024-10-05 to 2024-10-12"},
      // Codes and letters in either case.
      {{.observers = {"aaa01"}}, {0, 2, 3, 8, 9, 13, 14, 15}, "observer AAA01"},
      {{.observers = {"BBB02", "CCC03"}}, {1, 4, 5, 6, 7, 10, 11, 12, 16}, "observers BBB02 and CCC03"},
      {{.methods = "sm"}, {0, 1, 2, 3, 6, 7, 9, 12, 13, 14, 15, 16}, "methods S and M"},
      {{.no_uncertain = true}, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16}, "uncertain estimates left out"},
      // One a night: the smaller aperture (2), seen before not seen (5), S
      // before M (6), the later of two alike (11), a known aperture (15);
      // 8 and 9 lie either side of local noon.
      {{.one_per_night = true}, {0, 1, 2, 5, 6, 8, 9, 11, 12, 13, 15, 16}, "one estimate per observer and night"},
      // The filters first, then one a night among what they leave: 3 is
      // kept once 2 is gone.
      {{.observers = {"AAA01"}, .no_uncertain = true, .one_per_night = true},
       {0, 3, 8, 9, 15},
       "observer AAA01, uncertain estimates left out, one estimate per observer and night"},
      {{.observers = {"XYZ99"}}, {}, "observer XYZ99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const std::vector<LightCurvePoint> selected = SelectedPoints(kEstimates, c.selection, kWest);
    EXPECT_EQ(Indices(selected), c.taken);
    EXPECT_EQ(SelectionWords(c.selection), c.words);
    EXPECT_EQ(c.selection.Any(), !c.words.empty());
    ExpectDirectFits(selected, kPerihelion, kElementsN);
  }
}

TEST(LightCurveSelection, ANightRunsFromLocalNoonToNoon) {
  struct Case {
    const char* when;
    double longitude_west;
    const char* night;
  };
  const Case cases[] = {
      {"2024-10-12 23:30", 75, "2024-10-12"},
      {"2024-10-13 09:00", 75, "2024-10-12"},
      {"2024-10-13 16:59", 75, "2024-10-12"},
      {"2024-10-13 17:01", 75, "2024-10-13"},
      // Berlin, east of Greenwich: local noon at 11:06 UT.
      {"2024-10-12 19:00", -13.4, "2024-10-12"},
      {"2024-10-13 03:00", -13.4, "2024-10-12"},
      {"2024-10-13 11:00", -13.4, "2024-10-12"},
      {"2024-10-13 11:10", -13.4, "2024-10-13"},
      {"2024-10-13 11:59", 0, "2024-10-12"},
      {"2024-10-13 12:01", 0, "2024-10-13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    EXPECT_EQ(NightOf(Mjd(c.when), c.longitude_west), Mjd((std::string(c.night) + " 00:00").c_str()));
  }
}

TEST(LightCurveSelection, OfOneNightsEstimatesTheSeenThenTheSmallestApertureThenSThenMThenTheLatestIsKept) {
  struct Case {
    LightCurvePoint kept, other;
    const char* why;
  };
  const Case cases[] = {
      {Estimate("2024-10-01 22:00", "7.0", "A", 'M', 30, 1, 1), Estimate("2024-10-01 23:00", "[7.5", "A", 'S', 5, 1, 1),
       "seen before not seen"},
      {Estimate("2024-10-01 22:00", "7.0", "A", 'M', 5, 1, 1), Estimate("2024-10-01 23:00", "7.1", "A", 'S', 20, 1, 1),
       "the smaller aperture"},
      {Estimate("2024-10-01 22:00", "7.0", "A", 'B', 30, 1, 1), Estimate("2024-10-01 23:00", "7.1", "A", 'S', {}, 1, 1),
       "a known aperture"},
      {Estimate("2024-10-01 22:00", "7.0", "A", 'S', 5, 1, 1), Estimate("2024-10-01 23:00", "7.1", "A", 'M', 5, 1, 1),
       "S before M"},
      {Estimate("2024-10-01 22:00", "7.0", "A", 'M', 5, 1, 1), Estimate("2024-10-01 23:00", "7.1", "A", 'B', 5, 1, 1),
       "M before others"},
      {Estimate("2024-10-01 23:00", "7.0", "A", 'B', 5, 1, 1), Estimate("2024-10-01 22:00", "7.1", "A", 'I', 5, 1, 1),
       "the later"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_TRUE(KeptBefore(c.kept, c.other));
    EXPECT_FALSE(KeptBefore(c.other, c.kept));
  }
}

TEST(LightCurveSelection, OnTheDemoDataEachOptionTakesWhatItSaysAndItsFitIsTheLeastSquaresOfThat) {
  const DemoLightCurve demo = ReadDemoLightCurve();
  const double perihelion = MjdFromCenturies(demo.orbit.t_peri);
  // Counted in data/Observations.txt: 18 estimates of one observer, DEM01,
  // each in a night of its own; 6 by method M; 2 uncertain; 9 in September
  // and October; 6 before the perihelion of 2024 September 27.
  struct Case {
    LightCurveSelection selection;
    std::size_t taken;
  };
  const Case cases[] = {
      {{}, 18},
      {{.from = Date(2024, 9, 1), .to = Date(2024, 10, 31)}, 9},
      {{.observers = {"DEM01"}}, 18},
      {{.observers = {"ABC01"}}, 0},
      {{.methods = "M"}, 6},
      {{.methods = "SBM"}, 18},
      {{.no_uncertain = true}, 16},
      {{.one_per_night = true}, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SelectionWords(c.selection));
    for (const bool split : {false, true}) {
      const LightCurveAnalysis analysis = AnalyseLightCurve(demo.points, c.selection, split, demo.orbit, 0);
      EXPECT_EQ(analysis.comet_points, 18u);
      EXPECT_EQ(analysis.points.size(), c.taken);
      EXPECT_EQ(analysis.selection, SelectionWords(c.selection));
      EXPECT_EQ(analysis.perihelion, perihelion);
      ASSERT_EQ(analysis.laws.size(), split ? 2u : 1u);
      if (!split) {
        ExpectDirectFit(analysis.laws[0].fit, analysis.points, demo.orbit.n);
        continue;
      }
      std::vector<LightCurvePoint> before, after;
      for (const LightCurvePoint& o : analysis.points) (o.mjd < perihelion ? before : after).push_back(o);
      ExpectDirectFit(analysis.laws[0].fit, before, demo.orbit.n);
      ExpectDirectFit(analysis.laws[1].fit, after, demo.orbit.n);
      if (c.taken == 18) {
        EXPECT_EQ(before.size(), 6u);
      }
    }
  }
}

}  // namespace
