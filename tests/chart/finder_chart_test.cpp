// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's picture: a field centred on the track wherever it runs (across
// 0 h, round a pole), distances on the picture in proportion to the angles
// across the whole field, the grid's labels east to the left and north up,
// labels that cover no star, no other label and not the track, star discs
// sized by the chart's own brightest and faintest stars, a scale bar that
// grows with the field, each date with its magnitude, and the tail's arrow.
#include "chart/finder_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "chart/chart_labels.h"
#include "support/xml_reader.h"

namespace {

// Makes artificial tracks, derives a field from them with FieldOfTrack and checks the chart drawn
// from both. TrackFrom gives evenly spaced daily positions; PictureOf draws the chart and parses
// the SVG text back into elements, whose attributes are then measured against FrameOfChart, the
// same geometry that places things on the picture. LabelsOf and TextsOf pick the written labels
// out of that tree. A chart's sky starts empty, and a test adds the stars, names and objects it
// needs before drawing.
std::vector<TrackPoint> TrackFrom(double ra, double dec, double dra, double ddec, int count) {
  std::vector<TrackPoint> track;
  // Right ascension wraps, so 358 + 4 * 0.5 gives 0 and not 360; the 360 added first keeps fmod's
  // result from going negative for small westward steps. Declination does not wrap, so callers
  // must choose steps that stay short of the poles.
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
  // Tracks on which averaging right ascensions would go wrong: the first runs from 358 through 0
  // to 2 degrees, the second goes round the pole at 3 degrees from it. The last has no extent at
  // all and still gets a field 5 degrees wide.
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
    // The extremes start at 9 and -9, far outside what these tracks reach on the plane, so the
    // first point replaces them all.
    for (const TrackPoint& p : c.track) {
      // A tangent plane has no image for directions 90 degrees or more from its centre, hence the
      // optional; these tracks stay well within that.
      const TangentPoint t = *ToTangentPlane(field->plane, SkyDirection(p.ra, p.dec));
      least_xi = std::min(least_xi, t.xi);
      most_xi = std::max(most_xi, t.xi);
      least_eta = std::min(least_eta, t.eta);
      most_eta = std::max(most_eta, t.eta);
    }
    // Extremes that lie equally far on either side of the centre add up to zero.
    EXPECT_NEAR(least_xi + most_xi, 0, 1e-6) << c.where;
    EXPECT_NEAR(least_eta + most_eta, 0, 1e-6) << c.where;
    FinderChart chart{"", "", "", *field, c.track, {}};
    EXPECT_EQ(PositionsInFrame(chart), c.track.size()) << c.where;
  }
  // A width asked for is kept; a track wider than any chart is refused.
  EXPECT_EQ(FieldOfTrack(TrackFrom(130, 20, 0.1, 0, 5), 2.5)->width, 2.5);
  // Twenty positions 5 degrees apart span 95 degrees.
  EXPECT_FALSE(FieldOfTrack(TrackFrom(100, 0, 5, 0, 20), std::nullopt));
  // Positions at 0, 90, 180 and 270 degrees go right round the equator, and asking for a width
  // does not make such a track acceptable.
  EXPECT_FALSE(FieldOfTrack(TrackFrom(0, 0, 90, 0, 4), 10));
}

// A picture that does not parse is recorded as a failure and returned as null, because ASSERT
// cannot be used in a function that returns a value. Callers therefore assert the root before they
// use it.
std::unique_ptr<XmlElement> PictureOf(const FinderChart& chart) {
  XmlReader reader(FinderChartPicture(chart).Document());
  std::unique_ptr<XmlElement> root = reader.Document();
  EXPECT_TRUE(root) << reader.error;
  return root;
}

TEST(FinderChartPicture, KeepsDistancesInProportionToAnglesOverTheField) {
  // A ten-degree chart high in the north, where the meridians converge, with
  // stars out to its corners.
  FinderChart chart{"", "", "", *FieldOfTrack(TrackFrom(40, 60, 0.5, 0.5, 9), 10), TrackFrom(40, 60, 0.5, 0.5, 9), {}};
  const RaDec centre = RaDecOf(chart.field.plane.centre);
  std::uint32_t hip = 1;
  // Nine columns by seven rows, 63 stars numbered from 1 in the order they are stored. The steps
  // are in right ascension, so 8 degrees near declination 62 is only about 3.8 on the sky.
  for (double dra = -8; dra <= 8; dra += 2)
    for (double ddec = -6; ddec <= 6; ddec += 2)
      chart.sky.stars.push_back({hip++, centre.ra + dra, centre.dec + ddec, 6});
  const std::unique_ptr<XmlElement> root = PictureOf(chart);
  ASSERT_TRUE(root);
  const ChartFrame frame = FrameOfChart(chart.field);
  // The scale is in pixels per unit of the tangent plane, which near the centre is a radian; the
  // factor turns it into pixels per degree.
  const double pixels_per_degree = frame.scale * M_PI / 180;
  int seen = 0;
  for (const XmlElement* c : root->All("circle")) {
    if (c->Attribute("class") != "star") continue;
    // The title starts with "HIP ", four characters, and stoul stops at the first character that
    // is not a digit. The number less one is the star's index.
    const std::uint32_t n = static_cast<std::uint32_t>(std::stoul(c->All("title")[0]->text.substr(4)));
    const CatalogueStar& star = chart.sky.stars[n - 1];
    const double dx = std::stod(c->Attribute("cx")) - (frame.left + frame.size / 2);
    const double dy = std::stod(c->Attribute("cy")) - (frame.top + frame.size / 2);
    const double angle = AngleBetween(chart.field.plane.centre, SkyDirection(star.ra, star.dec));
    // The star at the very centre would make the quotient below divide by zero, and close to it
    // the rounding of the written coordinates would count for too much.
    if (angle < 0.5) continue;
    ++seen;
    // The gnomonic projection stretches by 1.5 % at the corners of ten degrees.
    EXPECT_NEAR(std::hypot(dx, dy) / (angle * pixels_per_degree), 1, 0.02) << star.ra << " " << star.dec;
  }
  // Guards against a loop that compared nothing. The five rows within 4 degrees of the centre hold
  // 45 stars, and without the central one 44 remain.
  EXPECT_GT(seen, 40);
}

TEST(FinderChartPicture, LabelsTheGridEastToTheLeftNorthUp) {
  FinderChart chart{
      "", "", "", *FieldOfTrack(TrackFrom(359, -5, 0.3, 0.1, 10), std::nullopt), TrackFrom(359, -5, 0.3, 0.1, 10), {}};
  const std::unique_ptr<XmlElement> root = PictureOf(chart);
  ASSERT_TRUE(root);
  std::vector<std::pair<double, std::string>> ra, dec;  // picture x or y, and the label
  for (const XmlElement* g : root->All("g"))
    if (g->Attribute("class") == "labels")
      for (const XmlElement* t : g->All("text")) {
        // The letter h marks a right ascension, kept with its x, and the degree sign a
        // declination, kept with its y.
        if (t->text.find('h') != std::string::npos) ra.emplace_back(std::stod(t->Attribute("x")), t->text);
        if (t->text.find("\u00b0") != std::string::npos) dec.emplace_back(std::stod(t->Attribute("y")), t->text);
      }
  // Sorted by place on the picture, so the order in which the labels were written does not matter.
  std::sort(ra.begin(), ra.end());
  std::sort(dec.begin(), dec.end());
  std::vector<std::string> ra_labels, dec_labels;
  for (const auto& [x, text] : ra) ra_labels.push_back(text);
  for (const auto& [y, text] : dec) dec_labels.push_back(text);
  // From left to right the right ascension falls, through 0 h to 23h55m, so east is on the left.
  // SVG's y grows downwards, so the list of declinations below starts at the top, with the
  // northernmost.
  EXPECT_EQ(ra_labels, (std::vector<std::string>{"0h10m", "0h05m", "0h00m", "23h55m"}));
  EXPECT_EQ(dec_labels, (std::vector<std::string>{"\u22123\u00b0", "\u22124\u00b0", "\u22125\u00b0", "\u22126\u00b0",
                                                  "\u22127\u00b0"}));
}

// The labels of a picture as boxes of its letters, and its star discs.
struct LabelsAndDiscs {
  std::vector<std::pair<std::string, LabelBox>> labels;
  std::vector<std::pair<ChartFrame::Point, double>> discs;
};

// Rebuilds each label's box from its anchor point and TextWidth, since SVG text carries no size of
// its own.
LabelsAndDiscs LabelsOf(const XmlElement& root, const ChartFrame& frame) {
  LabelsAndDiscs found;
  for (const XmlElement* g : root.All("g"))
    if (g->Attribute("class") == "labels" || g->Attribute("class") == "constellations")
      for (const XmlElement* t : g->All("text")) {
        const double x = std::stod(t->Attribute("x")), y = std::stod(t->Attribute("y"));
        if (y > frame.top + frame.size) continue;  // the grid's, outside the frame
        const double width = TextWidth(t->text);
        const std::string anchor = t->Attribute("text-anchor");
        // With x at 100 and a width of 40, the left edge is 100 for "start", 60 for "end" and 80
        // for a label centred on its point.
        const double left = anchor == "start" ? x : anchor == "end" ? x - width : x - width / 2;
        // y is the baseline: the box reaches 9 above it and 2 below.
        found.labels.push_back({t->text, {left, y - 9, left + width, y + 2}});
      }
  for (const XmlElement* c : root.All("circle"))
    if (c->Attribute("class") == "star")
      found.discs.push_back(
          {{std::stod(c->Attribute("cx")), std::stod(c->Attribute("cy"))}, std::stod(c->Attribute("r"))});
  return found;
}

TEST(FinderChartPicture, LabelsCoverNoStarNoOtherLabelAndNotTheTrack) {
  // A year of a slow comet, 365 marks, through a field crowded with named
  // stars and objects: far too many labels to write them all.
  FinderChart chart{"",
                    "",
                    "",
                    *FieldOfTrack(TrackFrom(130, 20, 0.02, 0.005, 365), std::nullopt),
                    TrackFrom(130, 20, 0.02, 0.005, 365),
                    {}};
  const RaDec centre = RaDecOf(chart.field.plane.centre);
  // Stars strewn at random, the fainter the more of them, every third named.
  std::uint32_t random = 12345;
  // A fixed seed and unsigned arithmetic that wraps give the same field on each run. The shift
  // leaves 24 bits, so dividing by 2^24 gives values from 0 up to but not including 1.
  const auto uniform = [&random] {
    random = random * 1103515245 + 12345;
    return static_cast<double>(random >> 8) / (1 << 24);
  };
  for (std::uint32_t k = 1; k <= 800; ++k) {
    const double ra = centre.ra + (uniform() - 0.5) * 11, dec = centre.dec + (uniform() - 0.5) * 11;
    // Magnitudes run from 3 to 10.5, and the root crowds them towards the faint end: a draw of
    // 0.25 already gives 6.75, so about a quarter are brighter than that.
    chart.sky.stars.push_back({k, ra, dec, 3 + 7.5 * std::sqrt(uniform())});
    // Even numbers get a proper name and odd ones a designation alone, so both kinds of star label
    // occur: 6 is "Star 6", 9 is "9 Cnc".
    if (k % 3 == 0)
      chart.sky.names.of_hip[k] = {k % 2 == 0 ? "Star " + std::to_string(k) : "", {std::to_string(k) + " Cnc"}};
  }
  for (int k = 0; k < 60; ++k)
    chart.sky.objects.push_back({130 + k * 0.1, 19 + (k % 7) * 0.2, 12, 0.1, 0.05, 30, {"NGC " + std::to_string(k)}});
  FinderChartPicture(chart).WriteTo("/tmp/i33/crowded.svg");
  const std::unique_ptr<XmlElement> root = PictureOf(chart);
  ASSERT_TRUE(root);
  const ChartFrame frame = FrameOfChart(chart.field);
  const LabelsAndDiscs found = LabelsOf(*root, frame);
  std::size_t dates = 0, stars = 0, objects = 0;
  // Each comparison adds 0 or 1. The cast matters because isdigit is undefined for negative
  // values, which a char holding the first byte of a non-ASCII letter may have.
  for (const auto& [text, box] : found.labels) {
    dates += text.find(" \u00b7 ") != std::string::npos;
    objects += text.starts_with("NGC");
    stars += text.starts_with("Star") || std::isdigit(static_cast<unsigned char>(text[0]));
  }
  // The lower bounds keep the checks below from passing on a picture with hardly any labels; the
  // upper one shows that most of the 365 dates were left out for want of room.
  EXPECT_GT(dates, 5u);
  EXPECT_LT(dates, 100u);
  EXPECT_GT(stars, 20u);
  EXPECT_GT(objects, 3u);
  // Strict comparisons, so boxes that merely share an edge do not overlap.
  const auto overlap = [](const LabelBox& a, const LabelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (std::size_t i = 0; i < found.labels.size(); ++i) {
    const auto& [text, box] = found.labels[i];
    for (std::size_t j = i + 1; j < found.labels.size(); ++j)
      EXPECT_FALSE(overlap(box, found.labels[j].second)) << text << " and " << found.labels[j].first;
    for (const auto& [at, r] : found.discs) {
      // Clamping gives the box's point nearest to the star's centre. For a box from 10 to 50 a
      // star at x 60 is 10 away, and one inside is at distance 0, which fails for any disc with a
      // radius.
      const double dx = at.x - std::clamp(at.x, box.left, box.right), dy = at.y - std::clamp(at.y, box.top, box.bottom);
      EXPECT_GE(dx * dx + dy * dy, r * r) << text << " on the star at " << at.x << " " << at.y;
    }
    for (std::size_t k = 1; k < chart.track.size(); ++k) {
      const ChartFrame::Point a = *frame.At(chart.field, SkyDirection(chart.track[k - 1].ra, chart.track[k - 1].dec));
      const ChartFrame::Point b = *frame.At(chart.field, SkyDirection(chart.track[k].ra, chart.track[k].dec));
      // Eleven points on each stretch between neighbouring marks, both ends included, stand for
      // the line drawn between them.
      for (int step = 0; step <= 10; ++step) {
        const double x = a.x + (b.x - a.x) * step / 10, y = a.y + (b.y - a.y) * step / 10;
        EXPECT_FALSE(x > box.left && x < box.right && y > box.top && y < box.bottom) << text << " on the track";
      }
    }
  }
}

// Keeps the order of the document, which lets the legend's first and last entries be checked.
std::vector<std::string> TextsOf(const XmlElement& root, std::string_view group) {
  std::vector<std::string> texts;
  for (const XmlElement* g : root.All("g"))
    if (g->Attribute("class") == group)
      for (const XmlElement* t : g->All("text")) texts.push_back(t->text);
  return texts;
}

TEST(FinderChartPicture, SizesTheStarsByTheirOwnBrightnessWhateverTheLimit) {
  for (const double limit : {6.0, 10.5}) {
    FinderChart chart{"", "", "", *FieldOfTrack(TrackFrom(130, 20, 0.1, 0, 5), 6), TrackFrom(130, 20, 0.1, 0, 5), {}};
    chart.sky.limit = limit;
    // The third star always lies exactly at the limit, so it is the faintest the chart can hold.
    chart.sky.stars = {{1, 129, 19, 3.9}, {2, 130.5, 21, 5.2}, {3, 131, 18.5, limit}};
    const std::unique_ptr<XmlElement> root = PictureOf(chart);
    ASSERT_TRUE(root);
    // Keyed by the title's first five characters, which is enough for one-digit numbers only: "HIP
    // 10" would fall under "HIP 1". A star not drawn reads as radius 0 and fails the comparisons.
    std::map<std::string, double> radius;
    for (const XmlElement* c : root->All("circle"))
      if (c->Attribute("class") == "star") radius[c->All("title")[0]->text.substr(0, 5)] = std::stod(c->Attribute("r"));
    EXPECT_EQ(radius["HIP 1"], 8) << limit;
    EXPECT_EQ(radius["HIP 3"], 0.9) << limit;
    // The legend from the brightest star's whole magnitude to the limit's.
    std::vector<std::string> legend = TextsOf(*root, "legend");
    EXPECT_EQ(legend.front(), "4") << limit;
    // The legend ends at the last whole magnitude within the limit, so 10.5 gives 10.
    EXPECT_EQ(legend.back(), limit == 6 ? "6" : "10") << limit;
  }
}

TEST(FinderChartPicture, GrowsTheScaleBarWithTheField) {
  // Each expected bar is between a sixth and a third of the field's width: 10 of 60 degrees at one
  // end, 2 of 6 at the other.
  for (const auto& [width, bar] : std::vector<std::pair<double, std::string>>{
           {60, "10\u00b0"}, {34, "10\u00b0"}, {10, "2\u00b0"}, {6, "2\u00b0"}, {2, "30\u2032"}, {1, "10\u2032"}}) {
    FinderChart chart{"", "", "", *FieldOfTrack(TrackFrom(130, 20, 0.01, 0, 3), width), TrackFrom(130, 20, 0.01, 0, 3),
                      {}};
    const std::unique_ptr<XmlElement> root = PictureOf(chart);
    ASSERT_TRUE(root);
    std::vector<std::string> texts;
    for (const XmlElement* t : root->All("text")) texts.push_back(t->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), bar), texts.end()) << width;
  }
}

TEST(FinderChartPicture, GivesOnePositionOneLabelAndTheTailItsArrow) {
  // The Sun thirty degrees east of the comet: the tail points west, to the
  // right of the picture.
  std::vector<TrackPoint> track = TrackFrom(130, 20, 0, 0, 1);
  // TrackFrom leaves the Sun's direction unset, so a test of the tail has to give it.
  track[0].sun = SkyDirection(160, 20);
  FinderChart chart{"",
                    "",
                    "Elements of epoch 2026-10-17, over a year from 2023.11.20: positions uncertain",
                    *FieldOfTrack(track, std::nullopt),
                    track,
                    {}};
  const std::unique_ptr<XmlElement> root = PictureOf(chart);
  ASSERT_TRUE(root);
  const std::vector<std::string> labels = TextsOf(*root, "labels");
  // The track's first day, MJD 60000, is 25 February 2023. The count of exactly one shows that a
  // single position is not labelled as both the first and the last.
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Feb 25 \u00b7 9.0m"), 1);
  std::vector<std::string> texts;
  for (const XmlElement* t : root->All("text")) texts.push_back(t->text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), chart.note), texts.end());
  // Points into the tree that root owns, as head does below, so root must outlive both.
  const XmlElement* mark = nullptr;
  for (const XmlElement* c : root->All("circle"))
    if (c->Attribute("class") == "comet") mark = c;
  ASSERT_NE(mark, nullptr);
  // Along the great circle the Sun stands at position angle 84.8, not 90, although its declination
  // is the same; the tail points the opposite way, 84.8 + 180, rounded to 265.
  EXPECT_TRUE(mark->All("title")[0]->text.ends_with(", mag 9.0, tail towards position angle 265\u00b0"))
      << mark->All("title")[0]->text;
  const XmlElement* head = nullptr;
  for (const XmlElement* g : root->All("g"))
    if (g->Attribute("class") == "tail") head = g->All("polygon")[0];
  ASSERT_NE(head, nullptr);
  // The polygon's first point is the arrow's tip, written as "x,y".
  std::istringstream tip(head->Attribute("points"));
  double x = 0, y = 0;
  char comma = 0;
  tip >> x >> comma >> y;
  // The tip is 31.5 pixels from the mark's centre. At angle 265 it lies about 5 degrees south of
  // west, which takes only 0.1 off the distance in x but lowers the tip by 2.9, hence the wider
  // allowance for y.
  EXPECT_NEAR(x - std::stod(mark->Attribute("cx")), 3.5 + 2 + 26, 1);
  EXPECT_NEAR(y, std::stod(mark->Attribute("cy")), 3);
}

}  // namespace
