// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/light_curve_panel_marks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#include "analysis/selection.h"
#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"

namespace light_curve_picture {

namespace {

// A mark as it is drawn: where, the bar when it has one, and the estimates
// it stands for, the first set's and those of the sets drawn on it.
struct PlacedMark {
  // Places in the picture, already passed through Frame::X and Frame::Y. Since brighter is higher,
  // bar_top comes from the least magnitude of the set and bar_bottom from the greatest.
  double x, y, bar_top, bar_bottom;
  bool bar;
  // The index in EstimateSets::sets of the set that was placed here first; the tip describes that
  // one.
  std::size_t set;
  // Starts as the size of that set and grows by the size of each later set merged into this mark.
  std::size_t estimates;
};

// A group of marks of one paint: the style of their observers, their side
// of perihelion (when it has a colour of its own) and their kind.
constexpr std::size_t kGroups = kMarkStyles.size() * 2 * kMarkKinds;
// The kind runs fastest, then the side, then the style: style 2 after perihelion starts at (2 * 2
// + 1) * kMarkKinds. DrawPanelMarks both fills and reads its groups by this number.
std::size_t GroupOf(std::size_t style, bool after, MarkKind kind) {
  return (style * 2 + (after ? 1 : 0)) * kMarkKinds + static_cast<std::size_t>(kind);
}

// The median of `values` (changed in their order).
double Median(std::vector<double>& values) {
  // Needs at least one value. nth_element leaves nothing greater before the middle, so for an even
  // count the largest of that front part is the lower of the two middle values: 3.1, 2.8, 3.0, 2.9
  // give upper 3.0 and lower 2.9, hence 2.95.
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
  const double upper = values[middle];
  if (values.size() % 2 == 1) return upper;
  return (*std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle)) + upper) / 2;
}

// A coordinate to the pixel, within what a key holds.
std::uint64_t Pixel(double v) { return static_cast<std::uint64_t>(std::clamp(std::lround(v), 0L, 4095L)); }

// "DEM01, night of 1997-03-09: 3 estimates, median 2.95, 2.8 to 3.1"; the
// other observers' together.
void AppendNightTip(std::string& text, const EstimateSets& sets, const EstimateSet& set,
                    const LightCurveAnalysis& analysis) {
  const std::vector<LightCurvePoint>& points = analysis.points;
  const LightCurvePoint& first = points[sets.order[set.begin]];
  const LightCurvePoint *brightest = &first, *faintest = &first;
  std::vector<double> magnitudes;
  for (std::size_t i = set.begin; i < set.end; ++i) {
    const LightCurvePoint& o = points[sets.order[i]];
    magnitudes.push_back(o.magnitude);
    // Brighter means a smaller magnitude. The strict comparisons keep the earlier estimate when
    // two are equal.
    if (o.magnitude < brightest->magnitude) brightest = &o;
    if (o.magnitude > faintest->magnitude) faintest = &o;
  }
  if (set.style == kMarkedObservers)
    text += "other observers";
  else if (first.observer.empty())
    text += "no code";
  else
    AppendCp437AsUtf8(text, first.observer);
  text += ", night of ";
  // The sets of a large curve are keyed by this same NightOf, so the night of the first point is
  // that of them all.
  AppendIsoDate(text, DateFromMjd(NightOf(first.mjd, analysis.longitude_west)));
  text += ": ";
  text += std::to_string(magnitudes.size());
  text += set.kind == MarkKind::kLimit       ? " limits"
          : set.kind == MarkKind::kUncertain ? " uncertain estimates"
                                             : " estimates";
  text += ", median ";
  // Median reorders the magnitudes, which does no harm here: brightest and faintest point into the
  // analysis, not into this vector.
  AppendReal(text, Median(magnitudes), 0, 2);
  text += ", ";
  AppendCp437AsUtf8(text, brightest->brightness);
  text += " to ";
  AppendCp437AsUtf8(text, faintest->brightness);
}

void AppendSetTip(std::string& text, const EstimateSets& sets, const EstimateSet& set,
                  const LightCurveAnalysis& analysis) {
  // A night that holds a single estimate gets the full tip of that estimate, also in a large
  // curve.
  if (set.end - set.begin == 1)
    AppendTip(text, analysis.points[sets.order[set.begin]]);
  else
    AppendNightTip(text, sets, set, analysis);
}

}  // namespace

EstimateSets SetsOfEstimates(const LightCurveAnalysis& analysis, const ObserverMarks& marks) {
  const std::vector<LightCurvePoint>& points = analysis.points;
  // With exactly 5000 points each is still a set of its own; the 5001st turns the sets into
  // nights.
  EstimateSets sets{points.size() > kMostSingleMarks, {}, {}};
  const bool split = analysis.laws.size() > 1;
  std::vector<std::size_t> set_of(points.size());
  // A night of one style's estimates: of a marked observer, or of the others
  // together, whose marks are alike.
  std::map<std::tuple<std::size_t, std::int32_t, MarkKind, bool>, std::size_t> nights;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const LightCurvePoint& o = points[i];
    const std::size_t style = marks.StyleOf(o.observer);
    const MarkKind kind = KindOf(o);
    // Without a split this stays false and LawAt is not asked, so a night is not divided and the
    // marks all fall in the groups of one side.
    const bool after = split && LawAt(analysis.laws, o.mjd).part == CurvePart::kAfterPerihelion;
    if (sets.by_night) {
      // The number offered is the index the next set would get. When the night is already known
      // the map keeps its old number, and the point joins that set without adding another.
      const auto [at, added] =
          nights.try_emplace({style, NightOf(o.mjd, analysis.longitude_west), kind, after}, sets.sets.size());
      set_of[i] = at->second;
      if (!added) continue;
    } else {
      // Here each point adds one set, so the two indices run together.
      set_of[i] = i;
    }
    sets.sets.push_back({0, 0, style, kind, after});
  }
  // Each set's points in their order, the sets one after the other.
  for (const std::size_t set : set_of) ++sets.sets[set].end;
  // The loop above used end as a counter. Now begin becomes the running sum of the counts and end
  // goes back to begin, to serve as the place to write next. Counts of 2, 1 and 3 give begins 0, 2
  // and 3, and once the order is filled the ends stand at 2, 3 and 6.
  std::size_t begin = 0;
  for (EstimateSet& set : sets.sets) {
    set.begin = begin;
    begin += set.end;
    set.end = set.begin;
  }
  sets.order.resize(points.size());
  // Going through the points by rising index keeps them in that order within each set, which
  // AppendNightTip relies on when it takes the first.
  for (std::size_t i = 0; i < points.size(); ++i) sets.order[sets.sets[set_of[i]].end++] = i;
  return sets;
}

void DrawPanelMarks(SvgWriter& svg, const Frame& frame, const EstimateSets& sets, const LightCurveAnalysis& analysis,
                    const std::vector<double>& x, const std::vector<double>& y, bool by_side) {
  std::array<std::vector<PlacedMark>, kGroups> groups;
  // A mark's place to the pixel, its bar's and its group: marks of the same
  // are one.
  std::unordered_map<std::uint64_t, std::size_t> drawn;
  drawn.reserve(sets.sets.size());
  std::vector<double> xs, ys;
  for (std::size_t s = 0; s < sets.sets.size(); ++s) {
    const EstimateSet& set = sets.sets[s];
    const std::size_t count = set.end - set.begin;
    double mark_x = 0, mark_y = 0, least = 0, most = 0;
    if (count == 1) {
      const std::size_t i = sets.order[set.begin];
      mark_x = x[i];
      mark_y = least = most = y[i];
    } else {
      // Shared by all sets to spare allocations, so they must be emptied before each one.
      xs.clear();
      ys.clear();
      for (std::size_t n = set.begin; n < set.end; ++n) {
        xs.push_back(x[sets.order[n]]);
        ys.push_back(y[sets.order[n]]);
      }
      least = *std::min_element(ys.begin(), ys.end());
      most = *std::max_element(ys.begin(), ys.end());
      // The two medians are taken apart, and each call reorders its own vector, so the pairs of x
      // and y are lost from here on. The mark may stand where no single estimate does.
      mark_x = Median(xs);
      mark_y = Median(ys);
    }
    PlacedMark mark{frame.X(mark_x), frame.Y(mark_y), frame.Y(least), frame.Y(most), false, s, count};
    // A range that rounds to one pixel gets no bar, as with a single estimate, whose least and
    // most are equal.
    mark.bar = Pixel(mark.bar_top) != Pixel(mark.bar_bottom);
    const std::size_t group = GroupOf(set.style, by_side && set.after_perihelion, set.kind);
    // From the top: the group, one bit for the bar, then twelve bits each for x, y and the bar's
    // two ends. Pixel stops at 4095, the most twelve bits hold, so no field spills into the next.
    // Marks at x 299.7 and 300.2 share pixel 300 and, with the rest equal, become one.
    const std::uint64_t key = static_cast<std::uint64_t>(group) << 49 | static_cast<std::uint64_t>(mark.bar) << 48 |
                              Pixel(mark.x) << 36 | Pixel(mark.y) << 24 |
                              (mark.bar ? Pixel(mark.bar_top) << 12 | Pixel(mark.bar_bottom) : 0);
    // The size before the push is the index the mark will take in its group. The group is part of
    // the key, so a stored index is used with the vector it belongs to.
    const auto [at, added] = drawn.try_emplace(key, groups[group].size());
    if (added)
      groups[group].push_back(mark);
    else
      groups[group][at->second].estimates += count;
  }

  // The others' grey beneath the marked observers', whose marks are fewer.
  std::vector<std::size_t> styles = {kMarkedObservers};
  for (std::size_t style = 0; style < kMarkedObservers; ++style) styles.push_back(style);
  std::string tip, title;
  for (const std::size_t style : styles)
    for (const bool after : {false, true})
      for (std::size_t kind = 0; kind < kMarkKinds; ++kind) {
        // With by_side false the groups after perihelion are empty and are skipped below.
        const std::vector<PlacedMark>& marks = groups[GroupOf(style, after, static_cast<MarkKind>(kind))];
        if (marks.empty()) continue;
        const std::string colour = !by_side ? kMarkStyles[style].colour
                                   : after  ? std::string(kAfterColour)
                                            : std::string(kBeforeColour);
        SvgAttributes group = MarkPaint(static_cast<MarkKind>(kind), colour);
        group.insert(group.begin(), {"class", std::string(KindClass(static_cast<MarkKind>(kind)))});
        svg.Open("g", group);
        // The bars of a group are one path, such as "M100,50 V80 M120,40 V60", instead of an
        // element for each. It comes before the marks, which are therefore painted over the bars.
        if (std::any_of(marks.begin(), marks.end(), [](const PlacedMark& m) { return m.bar; }))
          svg.Element("path")
              .Built("d",
                     [&](std::string& text) {
                       bool first = true;
                       for (const PlacedMark& m : marks) {
                         if (!m.bar) continue;
                         text += first ? "M" : " M";
                         first = false;
                         AppendSvgNumber(text, m.x);
                         text += ',';
                         AppendSvgNumber(text, m.bar_top);
                         text += " V";
                         AppendSvgNumber(text, m.bar_bottom);
                       }
                     })
              .End();
        for (const PlacedMark& m : marks) {
          const EstimateSet& set = sets.sets[m.set];
          tip.clear();
          // More estimates than the set holds means that other sets fell on the same pixels; the
          // count then covers them all, while the text after it describes the first set alone.
          if (m.estimates > set.end - set.begin) {
            tip += std::to_string(m.estimates);
            tip += " estimates here; the first: ";
          }
          AppendSetTip(tip, sets, set, analysis);
          title.clear();
          AppendSvgTitle(title, tip);
          DrawMark(svg, kMarkStyles[style].shape, static_cast<MarkKind>(kind), m.x, m.y, title);
        }
        svg.Close();
      }
}

}  // namespace light_curve_picture
