// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's geometry: a field centred on the track wherever it runs (across
// 0 h, round a pole), distances on the picture in proportion to the angles
// across the whole field, the grid's labels east to the left and north up,
// and dates and names that never overprint one another.
#include "chart/finder_chart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/chart_labels.h"
#include "support/xml_reader.h"

namespace {

std::vector<TrackPoint> TrackFrom(double ra, double dec, double dra, double ddec, int count) {
  std::vector<TrackPoint> track;
  for (int i = 0; i < count; ++i)
    track.push_back({60000.0 + i, std::fmod(ra + i * dra + 360, 360), dec + i * ddec, 9, "when"});
  return track;
}

TEST(ChartField, IsCentredOnTheTrackWhereverItRuns) {
  struct Case {
    const char* where;
    std::vector<TrackPoint> track;
    double width;  // the default width it gets
  };
  const std::vector<Case> cases = {
      {"across 0 h", TrackFrom(358, 10, 0.5, 0.1, 9), 6},
      {"round the north pole", TrackFrom(0, 87, 30, 0, 12), 9},
      {"far south, long", TrackFrom(100, -60, 2, -1, 20), 25},
      {"standing still", TrackFrom(130, 20, 0, 0, 3), 5},
  };
  for (const Case& c : cases) {
    const std::optional<ChartField> field = FieldOfTrack(c.track, std::nullopt);
    ASSERT_TRUE(field) << c.where;
    EXPECT_EQ(field->width, c.width) << c.where;
    // The track's square stands in the middle of the plane.
    double least_xi = 9, most_xi = -9, least_eta = 9, most_eta = -9;
    for (const TrackPoint& p : c.track) {
      const TangentPoint t = *ToTangentPlane(field->plane, SkyDirection(p.ra, p.dec));
      least_xi = std::min(least_xi, t.xi);
      most_xi = std::max(most_xi, t.xi);
      least_eta = std::min(least_eta, t.eta);
      most_eta = std::max(most_eta, t.eta);
    }
    EXPECT_NEAR(least_xi + most_xi, 0, 1e-6) << c.where;
    EXPECT_NEAR(least_eta + most_eta, 0, 1e-6) << c.where;
    FinderChart chart{"", "", *field, 10.5, c.track, {}, {}};
    EXPECT_EQ(PositionsInFrame(chart), c.track.size()) << c.where;
  }
  // A width asked for is kept; a track wider than any chart is refused.
  EXPECT_EQ(FieldOfTrack(TrackFrom(130, 20, 0.1, 0, 5), 2.5)->width, 2.5);
  EXPECT_FALSE(FieldOfTrack(TrackFrom(100, 0, 5, 0, 20), std::nullopt));
  EXPECT_FALSE(FieldOfTrack(TrackFrom(0, 0, 90, 0, 4), 10));
}

std::unique_ptr<XmlElement> PictureOf(const FinderChart& chart) {
  XmlReader reader(FinderChartPicture(chart).Document());
  std::unique_ptr<XmlElement> root = reader.Document();
  EXPECT_TRUE(root) << reader.error;
  return root;
}

TEST(FinderChartPicture, KeepsDistancesInProportionToAnglesOverTheField) {
  // A ten-degree chart high in the north, where the meridians converge, with
  // stars out to its corners.
  FinderChart chart{"", "", *FieldOfTrack(TrackFrom(40, 60, 0.5, 0.5, 9), 10), 10.5, TrackFrom(40, 60, 0.5, 0.5, 9),
                    {}, {}};
  const RaDec centre = RaDecOf(chart.field.plane.centre);
  std::uint32_t hip = 1;
  for (double dra = -8; dra <= 8; dra += 2)
    for (double ddec = -6; ddec <= 6; ddec += 2) chart.stars.push_back({hip++, centre.ra + dra, centre.dec + ddec, 6});
  const std::unique_ptr<XmlElement> root = PictureOf(chart);
  ASSERT_TRUE(root);
  const ChartFrame frame = FrameOfChart(chart.field);
  const double pixels_per_degree = frame.scale * M_PI / 180;
  int seen = 0;
  for (const XmlElement* c : root->All("circle")) {
    if (c->Attribute("class") != "star") continue;
    const std::uint32_t n = static_cast<std::uint32_t>(std::stoul(c->All("title")[0]->text.substr(4)));
    const CatalogueStar& star = chart.stars[n - 1];
    const double dx = std::stod(c->Attribute("cx")) - (frame.left + frame.size / 2);
    const double dy = std::stod(c->Attribute("cy")) - (frame.top + frame.size / 2);
    const double angle = AngleBetween(chart.field.plane.centre, SkyDirection(star.ra, star.dec));
    if (angle < 0.5) continue;
    ++seen;
    // The gnomonic projection stretches by 1.5 % at the corners of ten degrees.
    EXPECT_NEAR(std::hypot(dx, dy) / (angle * pixels_per_degree), 1, 0.02) << star.ra << " " << star.dec;
  }
  EXPECT_GT(seen, 40);
}

TEST(FinderChartPicture, LabelsTheGridEastToTheLeftNorthUp) {
  FinderChart chart{
      "", "", *FieldOfTrack(TrackFrom(359, -5, 0.3, 0.1, 10), std::nullopt), 10.5, TrackFrom(359, -5, 0.3, 0.1, 10),
      {}, {}};
  const std::unique_ptr<XmlElement> root = PictureOf(chart);
  ASSERT_TRUE(root);
  std::vector<std::pair<double, std::string>> ra, dec;  // picture x or y, and the label
  for (const XmlElement* g : root->All("g"))
    if (g->Attribute("class") == "labels")
      for (const XmlElement* t : g->All("text")) {
        if (t->text.find('h') != std::string::npos) ra.emplace_back(std::stod(t->Attribute("x")), t->text);
        if (t->text.find("\u00b0") != std::string::npos) dec.emplace_back(std::stod(t->Attribute("y")), t->text);
      }
  std::sort(ra.begin(), ra.end());
  std::sort(dec.begin(), dec.end());
  std::vector<std::string> ra_labels, dec_labels;
  for (const auto& [x, text] : ra) ra_labels.push_back(text);
  for (const auto& [y, text] : dec) dec_labels.push_back(text);
  EXPECT_EQ(ra_labels, (std::vector<std::string>{"0h10m", "0h05m", "0h00m", "23h55m"}));
  EXPECT_EQ(dec_labels, (std::vector<std::string>{"\u22123\u00b0", "\u22124\u00b0", "\u22125\u00b0", "\u22126\u00b0",
                                                  "\u22127\u00b0"}));
}

TEST(FinderChartPicture, DatesAndNamesNeverOverprint) {
  // A year of a slow comet: 365 marks, far too many dates to write them all.
  FinderChart chart{"",
                    "",
                    *FieldOfTrack(TrackFrom(130, 20, 0.02, 0.005, 365), std::nullopt),
                    10.5,
                    TrackFrom(130, 20, 0.02, 0.005, 365),
                    {},
                    {}};
  for (int k = 0; k < 60; ++k)
    chart.objects.push_back({130 + k * 0.1, 19 + (k % 7) * 0.2, 12, 0.1, 0.05, 30, {"NGC " + std::to_string(k)}});
  const std::unique_ptr<XmlElement> root = PictureOf(chart);
  ASSERT_TRUE(root);
  std::size_t comets = 0;
  for (const XmlElement* c : root->All("circle")) comets += c->Attribute("class") == "comet";
  EXPECT_EQ(comets, 365u);
  std::vector<LabelBox> boxes;
  std::size_t dates = 0;
  for (const XmlElement* g : root->All("g"))
    if (g->Attribute("class") == "labels")
      for (const XmlElement* t : g->All("text")) {
        const double x = std::stod(t->Attribute("x")), y = std::stod(t->Attribute("y"));
        if (y > FrameOfChart(chart.field).top + FrameOfChart(chart.field).size) continue;  // the grid's
        dates += !t->text.starts_with("NGC");
        // Eight pixels a character at most, whatever the anchor.
        const double width = 8.0 * static_cast<double>(t->text.size());
        const double left = t->Attribute("text-anchor") == "start" ? x
                            : t->Attribute("text-anchor") == "end" ? x - width
                                                                   : x - width / 2;
        boxes.push_back({left, y - 9, left + width, y});
      }
  EXPECT_GT(dates, 5u);
  EXPECT_LT(dates, 100u);
  std::size_t overlaps = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      overlaps += boxes[i].left < boxes[j].right - 12 && boxes[j].left < boxes[i].right - 12 &&
                  boxes[i].top < boxes[j].bottom - 1 && boxes[j].top < boxes[i].bottom - 1;
  EXPECT_EQ(overlaps, 0u);
}

}  // namespace
