// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/light_curve_legend.h"

#include <string>
#include <utility>
#include <vector>

#include "analysis/light_curve_panel.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"

namespace light_curve_picture {

namespace {

constexpr std::size_t kObserversPerRow = 4;

std::string ObserverLabel(const std::string& code) { return code.empty() ? "no code" : Cp437ToUtf8(code); }

// Appended piece by piece, which g++ 12 -O3 does not take for an
// overlapping copy as it does a chain of +.
std::string FittedLawLabel(const FittedLaw& law) {
  std::string label = "Fitted";
  if (law.part != CurvePart::kWhole) {
    label += ' ';
    label += PartWords(law.part);
  }
  label += ": ";
  if (!law.fit) return label + "no observation seen, nothing fitted";
  label += LawWords(*law.fit);
  label += " (";
  label += Plural(law.fit->fitted, "observation", "observations");
  label += ')';
  return label;
}

}  // namespace

std::size_t LegendRows(const LightCurveAnalysis& analysis, const ObserverMarks& marks, const EstimateSets& sets) {
  const std::size_t entries = marks.marked.size() + (marks.other_observers > 0 ? 1 : 0);
  return 1 + analysis.laws.size() + (entries + kObserversPerRow - 1) / kObserversPerRow +
         (analysis.points.empty() ? 0 : 1) + (analysis.laws.size() > 1 ? 1 : 0) + (sets.by_night ? 1 : 0);
}

void DrawLegend(SvgWriter& svg, double top, const CometRecord& comet, const LightCurveAnalysis& analysis,
                const ObserverMarks& marks, const EstimateSets& sets) {
  double row = top;
  // A law's line beside its words; none for a part where nothing was fitted.
  const auto law_row = [&](bool drawn, const SvgAttributes& style, const std::string& label) {
    if (drawn) DrawSegment(svg, 84, row - 4, 106, row - 4, style);
    DrawText(svg, 118, row, "start", label);
    row += kLegendRow;
  };
  law_row(true, kLawStyle,
          "Law of the elements: M0 = " + FormatReal(comet.magnitude_m0, 0, 2) +
              ", N = " + FormatReal(comet.magnitude_n, 0, 2));
  for (const FittedLaw& law : analysis.laws) law_row(law.fit.has_value(), FitStyle(law), FittedLawLabel(law));

  std::vector<std::pair<const MarkStyle*, std::string>> entries;
  for (const auto& [code, count] : marks.marked)
    entries.emplace_back(&marks.Of(code), ObserverLabel(code) + ": " + std::to_string(count));
  if (marks.other_observers > 0)
    entries.emplace_back(
        &kMarkStyles[kMarkedObservers],
        Plural(marks.other_observers, "other observer", "other observers") + ": " + std::to_string(marks.other_points));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double x = 80 + static_cast<double>(i % kObserversPerRow) * 175;
    if (i > 0 && i % kObserversPerRow == 0) row += kLegendRow;
    DrawMark(svg, entries[i].first->shape, MarkKind::kSeen, x + 15, row - 4, {},
             MarkPaint(MarkKind::kSeen, entries[i].first->colour));
    DrawText(svg, x + 28, row, "start", entries[i].second);
  }
  if (!entries.empty()) row += kLegendRow;
  // Without estimates there is no mark to tell.
  if (analysis.points.empty()) return;

  const auto mark = [&](MarkKind kind, double x, const std::string& colour) {
    DrawMark(svg, MarkShape::kCircle, kind, x, row - 4, {}, MarkPaint(kind, colour));
  };
  const std::string& black = kMarkStyles[0].colour;
  mark(MarkKind::kSeen, 95, black);
  DrawText(svg, 118, row, "start", "observation");
  mark(MarkKind::kUncertain, 305, black);
  DrawText(svg, 318, row, "start", "uncertain ( : )");
  mark(MarkKind::kLimit, 455, black);
  DrawText(svg, 478, row, "start",
           analysis.laws.empty() ? "not seen, fainter than ( [ )" : "not seen, fainter than ( [ ), not fitted");
  if (analysis.laws.size() > 1) {
    row += kLegendRow;
    DrawText(svg, 84, row, "start", "Lower panel:");
    mark(MarkKind::kSeen, 175, std::string(kBeforeColour));
    DrawText(svg, 188, row, "start", "before perihelion");
    mark(MarkKind::kSeen, 325, std::string(kAfterColour));
    DrawText(svg, 338, row, "start", "after perihelion, in the colours of the two laws");
  }
  if (sets.by_night) {
    row += kLegendRow;
    DrawSegment(svg, 95, row - 11, 95, row + 3, {{"stroke", black}, {"stroke-width", "1.2"}});
    mark(MarkKind::kSeen, 95, black);
    DrawText(svg, 118, row, "start",
             "a night's estimates of one observer, or of the others together: their median, the bar their range");
  }
}

}  // namespace light_curve_picture
