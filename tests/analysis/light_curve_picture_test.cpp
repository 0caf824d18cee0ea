// SPDX-License-Identifier: GPL-3.0-or-later
// The light curve's pictures: those the README shows, of the demo data, are
// what the program draws from them, byte for byte; the laws lie above the
// marks; an observer keeps his mark whatever is selected; and a large curve
// is drawn in as many marks as its pixels can show, each estimate counted in
// the tip of one.
#include "analysis/light_curve_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/light_curve_analysis.h"
#include "demo_light_curve.h"
#include "support/light_curve_svg.h"

namespace {

std::string ContentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<XmlElement> PictureOf(DemoLightCurve& demo, const LightCurveAnalysis& analysis) {
  return ParsedSvg(LightCurvePicture(demo.comet, analysis, demo.orbit, [&](std::string_view text) {
                     demo.messages += text;
                   }).Document());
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

// The elements of a picture in the order they are drawn.
void InDrawingOrder(const XmlElement& e, std::map<const XmlElement*, std::size_t>& order) {
  order.emplace(&e, order.size());
  for (const auto& child : e.children) InDrawingOrder(*child, order);
}

TEST(LightCurvePicture, TheFittedLawsLieAboveTheMarksAndTheStoredLawBeneathThem) {
  DemoLightCurve demo = ReadDemoLightCurve();
  const std::unique_ptr<XmlElement> svg = PictureOf(demo, AnalyseLightCurve(demo.points, {}, true, demo.orbit, 0));
  ASSERT_NE(svg, nullptr);
  std::map<const XmlElement*, std::size_t> order;
  InDrawingOrder(*svg, order);
  // In each panel: the band, every mark, then both fitted laws on their
  // white edges.
  for (const auto& [panel, frame] :
       {std::pair{"observations", "url(#frame)"}, {"reduced-observations", "url(#reduced-frame)"}}) {
    SCOPED_TRACE(panel);
    std::map<std::string, std::size_t> law_at;
    for (const XmlElement* g : svg->All("g"))
      if (g->Attribute("clip-path") == frame)
        for (const auto& law : g->children) law_at[law->Attribute("class")] = order[law.get()];
    ASSERT_EQ(law_at.size(), 4u);
    const std::vector<DrawnMark> marks = MarksOf(*svg, panel);
    ASSERT_EQ(marks.size(), 18u);
    for (const DrawnMark& m : marks) {
      EXPECT_LT(law_at["law"], order[m.mark]);
      EXPECT_GT(law_at["fit-casing"], order[m.mark]);
      EXPECT_GT(law_at["fit-before"], law_at["fit-casing"]);
      EXPECT_GT(law_at["fit-after"], law_at["fit-casing"]);
    }
  }
}

TEST(LightCurvePicture, AnObserverKeepsHisMarkWhateverIsSelected) {
  DemoLightCurve demo = ReadDemoLightCurve();
  // Eight observers of the 18 estimates, five to one of them each: the six
  // with the most have marks of their own.
  const char* const observers[] = {"AAA01", "BBB02", "AAA01", "CCC03", "BBB02", "AAA01", "DDD04", "CCC03", "AAA01",
                                   "EEE05", "BBB02", "FFF06", "CCC03", "GGG07", "AAA01", "BBB02", "HHH08", "DDD04"};
  for (std::size_t i = 0; i < demo.points.size(); ++i) demo.points[i].observer = observers[i];
  const std::unique_ptr<XmlElement> whole = PictureOf(demo, AnalyseLightCurve(demo.points, {}, false, demo.orbit, 0));
  ASSERT_NE(whole, nullptr);
  const auto everyone = ObserverMarksOf(*whole);
  ASSERT_EQ(everyone.size(), 8u);
  EXPECT_EQ(everyone.at("GGG07"), everyone.at("HHH08"));
  EXPECT_NE(everyone.at("AAA01"), everyone.at("FFF06"));
  // The most frequent left out, by observers and by the window of dates.
  LightCurveSelection by_observers, by_dates;
  by_observers.observers = {"DDD04", "GGG07", "EEE05"};
  by_dates.from = CalendarDate{1, 10, 2024, 0};
  for (const LightCurveSelection& selection : {by_observers, by_dates}) {
    SCOPED_TRACE(SelectionWords(selection));
    const std::unique_ptr<XmlElement> part =
        PictureOf(demo, AnalyseLightCurve(demo.points, selection, false, demo.orbit, 0));
    ASSERT_NE(part, nullptr);
    const auto some = ObserverMarksOf(*part);
    EXPECT_GE(some.size(), 3u);
    for (const auto& [observer, mark] : some) EXPECT_EQ(mark, everyone.at(observer)) << observer;
  }
}

TEST(LightCurvePicture, IdenticalMarksAreDrawnOnceWithTheirCount) {
  DemoLightCurve demo = ReadDemoLightCurve();
  // The eighth estimate entered three times, and once more by another observer.
  std::vector<LightCurvePoint> points = demo.points;
  LightCurvePoint other = points[7];
  other.observer = "XYZ99";
  points.insert(points.begin() + 8, {points[7], points[7], other});
  const std::unique_ptr<XmlElement> svg = PictureOf(demo, AnalyseLightCurve(points, {}, false, demo.orbit, 0));
  ASSERT_NE(svg, nullptr);
  for (const char* panel : {"observations", "reduced-observations"}) {
    SCOPED_TRACE(panel);
    std::vector<std::string> tips;
    for (const DrawnMark& m : MarksOf(*svg, panel)) tips.push_back(m.tip);
    ASSERT_EQ(tips.size(), 19u);
    EXPECT_EQ(
        std::count(tips.begin(), tips.end(), "3 estimates here; the first: 2024-10-02 04:39 UT: 2.5 (DEM01, method S)"),
        1);
    EXPECT_EQ(std::count(tips.begin(), tips.end(), "2024-10-02 04:39 UT: 2.5 (XYZ99, method S)"), 1);
  }
}

// The estimates a mark's tip counts: "3 estimates here; the first: ...",
// "AAA01, night of 2024-10-02: 3 estimates, ...", or one.
std::size_t EstimatesOf(const std::string& tip) {
  std::size_t count = 1;
  int end = 0;
  if (std::sscanf(tip.c_str(), "%zu estimates here;%n", &count, &end) == 1 && end > 0) return count;
  count = 1;
  if (const std::size_t night = tip.find(", night of "); night != std::string::npos) {
    EXPECT_EQ(std::sscanf(tip.c_str() + tip.find(": ", night) + 2, "%zu", &count), 1) << tip;
  }
  return count;
}

// The median and the range of a night's tip: "..., median 5.40, [5.0 to 6.0:".
std::array<double, 3> MedianAndRange(const std::string& tip) {
  const char* at = tip.c_str() + tip.find("median ") + std::string_view("median ").size();
  char* end = nullptr;
  std::array<double, 3> numbers{};
  for (double& number : numbers) {
    while (*at != '\0' && (*at == '[' || *at == ':' || *at == ',' || *at == ' ' || *at == 't' || *at == 'o')) ++at;
    number = std::strtod(at, &end);
    at = end;
  }
  return numbers;
}

TEST(LightCurvePicture, ALargeCurveIsDrawnNightByNightAndCountsEveryEstimate) {
  DemoLightCurve demo = ReadDemoLightCurve();
  // 6,000 estimates over the demo's five months by twenty observers, several
  // a night each, to a tenth of a magnitude.
  std::vector<LightCurvePoint> points;
  const double first = demo.points.front().mjd, perihelion = MjdFromCenturies(demo.orbit.t_peri);
  for (int i = 0; i < 6000; ++i) {
    LightCurvePoint o = demo.points[static_cast<std::size_t>(i) % demo.points.size()];
    o.mjd = first + 0.0271 * i;
    o.magnitude = std::round((3 + 0.05 * std::fabs(o.mjd - perihelion) + 0.4 * std::sin(i * 2.4)) * 10) / 10;
    o.upper_limit = i % 37 == 0;
    o.uncertain = !o.upper_limit && i % 11 == 0;
    o.brightness = (o.upper_limit ? "[" : "") + FormatReal(o.magnitude, 0, 1) + (o.uncertain ? ":" : "");
    o.observer = "OB" + std::to_string(10 + i * 7 % 20);
    o.position.sun_distance = 0.4 + std::fabs(o.mjd - perihelion) / 100;
    o.position.earth_distance = 1 + 0.3 * std::sin(o.mjd / 20);
    o.reduced = o.magnitude - 5 * std::log10(o.position.earth_distance);
    points.push_back(o);
  }
  const std::unique_ptr<XmlElement> svg = PictureOf(demo, AnalyseLightCurve(points, {}, true, demo.orbit, 0));
  ASSERT_NE(svg, nullptr);
  for (const char* panel : {"observations", "reduced-observations"}) {
    SCOPED_TRACE(panel);
    const std::vector<DrawnMark> marks = MarksOf(*svg, panel);
    std::size_t estimates = 0, nights = 0, bars_checked = 0;
    std::set<std::string> seen;
    for (const DrawnMark& m : marks) {
      estimates += EstimatesOf(m.tip);
      // One mark for each observer's night, and for the others' together.
      const std::string first_tip =
          m.tip.substr(m.tip.find("the first: ") == std::string::npos
                           ? 0
                           : m.tip.find("the first: ") + std::string_view("the first: ").size());
      EXPECT_TRUE(seen.insert(first_tip).second) << first_tip;
      const std::size_t night = first_tip.find(", night of ");
      if (night == std::string::npos) continue;
      ++nights;
      EXPECT_TRUE(first_tip.starts_with("OB1") || first_tip.starts_with("other observers")) << first_tip;
      // At the median, the bar from the brightest to the faintest.
      const auto [median, brightest, faintest] = MedianAndRange(first_tip);
      if (std::string_view(panel) == "reduced-observations" || faintest - brightest < 0.5) continue;
      double bar_top = NAN, bar_bottom = NAN;
      for (const auto& bars : m.paint->children) {
        if (!bars->children.empty()) continue;
        std::istringstream path(bars->Attribute("d"));
        for (std::string move, vertical; path >> move >> vertical;) {
          const double top = std::stod(move.substr(move.find(',') + 1)), bottom = std::stod(vertical.substr(1));
          if (std::fabs(std::stod(move.substr(1)) - m.x) < 0.05 && top <= m.y && m.y <= bottom) {
            bar_top = top;
            bar_bottom = bottom;
          }
        }
      }
      EXPECT_NEAR(m.y, bar_top + (bar_bottom - bar_top) * (median - brightest) / (faintest - brightest), 0.3)
          << first_tip;
      ++bars_checked;
    }
    EXPECT_EQ(estimates, points.size());
    EXPECT_GT(nights, 500u);
    if (std::string_view(panel) == "observations") {
      EXPECT_GT(bars_checked, 100u);
    }
    EXPECT_LT(marks.size(), points.size() / 2);
  }
  std::vector<std::string> legend;
  for (const XmlElement* text : svg->All("text")) legend.push_back(text->text);
  EXPECT_NE(std::find(legend.begin(), legend.end(),
                      "a night's estimates of one observer, or of the others together: their median, the bar their "
                      "range"),
            legend.end());
}

}  // namespace
