// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/selection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "astro/calendar_text.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"

namespace {

// Works byte by byte, so a code in code page 437 keeps its length. Observer codes pass through
// here on both sides of a comparison, which is what makes letter case irrelevant.
std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpCase(c);
  return upper;
}

// The selection's filters in the form a point is tested against.
struct Filter {
  // An absent bound stays infinite, so the same comparison serves with and without a window.
  double from_mjd = -INFINITY, to_mjd = INFINITY;  // from_mjd <= t < to_mjd
  std::set<std::string> observers;                 // upper-case
  std::string methods;                             // upper-case

  explicit Filter(const LightCurveSelection& selection) : methods(UpperCase(selection.methods)) {
    if (selection.from) from_mjd = MjdFromDate(selection.from->day, selection.from->month, selection.from->year, 0);
    // The last date counts whole, so the bound is the midnight that ends it: for 2024-10-31 (MJD
    // 60614) it is 60615, which takes 60614.99 but not 60615.0.
    if (selection.to) to_mjd = MjdFromDate(selection.to->day, selection.to->month, selection.to->year, 0) + 1;
    for (const std::string& code : selection.observers) observers.insert(UpperCase(code));
  }
  bool Takes(double mjd, const std::string& observer, char method, bool uncertain, bool no_uncertain) const {
    if (!(mjd >= from_mjd && mjd < to_mjd) || (no_uncertain && uncertain)) return false;
    // An estimate with a blank method fails as soon as methods are chosen.
    if (!methods.empty() && (method == ' ' || methods.find(method) == std::string::npos)) return false;
    return observers.empty() || observers.contains(UpperCase(observer));
  }
};

// Method S ranks first, as the most common visual method of the archives,
// then M; the rest alike.
int MethodRank(char method) { return method == 'S' ? 0 : method == 'M' ? 1 : 2; }

// "A", "A and B", "A, B and C".
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The last item is joined by "and", earlier ones by a comma; of three items, i = 1 adds ", "
    // and i = 2 adds " and ".
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

}  // namespace

// Tests the same criteria that SelectionWords puts into words, so a new one belongs in both.
bool LightCurveSelection::Any() const {
  return from || to || !observers.empty() || !methods.empty() || no_uncertain || one_per_night;
}

std::int32_t NightOf(double mjd, double longitude_west) {
  // Longitude over 360 turns UT into local mean time, and the half day moves the change of night
  // to noon. At 90 degrees west, 60000.1 gives 59999.35 and 60000.5 gives 59999.75, both night
  // 59999.
  return static_cast<std::int32_t>(std::floor(mjd - longitude_west / 360 - 0.5));
}

// Each criterion decides only where the two differ. Full equals give false either way round, so
// neither displaces the other.
bool KeptBefore(const LightCurvePoint& a, const LightCurvePoint& b) {
  if (a.upper_limit != b.upper_limit) return !a.upper_limit;
  if (a.aperture.has_value() != b.aperture.has_value()) return a.aperture.has_value();
  // Past the test above, both apertures are known or both are missing.
  if (a.aperture && *a.aperture != *b.aperture) return *a.aperture < *b.aperture;
  if (MethodRank(a.method) != MethodRank(b.method)) return MethodRank(a.method) < MethodRank(b.method);
  return a.mjd > b.mjd;
}

std::vector<LightCurvePoint> SelectedPoints(std::vector<LightCurvePoint> points, const LightCurveSelection& selection,
                                            double longitude_west) {
  const Filter filter(selection);
  // Filtering comes before the choice per night; otherwise an estimate the selection rejects could
  // win its night and leave it empty.
  std::erase_if(points, [&](const LightCurvePoint& point) {
    return !filter.Takes(point.mjd, point.observer, point.method, point.uncertain, selection.no_uncertain);
  });
  if (!selection.one_per_night) return points;
  // The estimate kept so far of each observer's night, by its place in `points`.
  std::map<std::pair<std::string, std::int32_t>, std::size_t> kept;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto [at, first] =
        kept.try_emplace({UpperCase(points[i].observer), NightOf(points[i].mjd, longitude_west)}, i);
    // try_emplace leaves an existing entry alone, so a later estimate takes the place only if it
    // ranks strictly higher.
    if (!first && KeptBefore(points[i], points[at->second])) at->second = i;
  }
  // The map runs by observer, then night; flags by index bring the result back to the order of
  // `points`.
  std::vector<bool> keep(points.size(), false);
  for (const auto& [night, i] : kept) keep[i] = true;
  std::vector<LightCurvePoint> one_per_night;
  one_per_night.reserve(kept.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    if (keep[i]) one_per_night.push_back(std::move(points[i]));
  return one_per_night;
}

LeftOutCounts SelectedLeftOut(const std::vector<LeftOutObservation>& left_out, const LightCurveSelection& selection) {
  const Filter filter(selection);
  LeftOutCounts counts;
  // An undated observation can't be placed in a window, so it counts only when none is set; the 0
  // standing in for its time then lies between the infinite bounds.
  const bool window = selection.from || selection.to;
  for (const LeftOutObservation& o : left_out)
    if ((o.mjd || !window) &&
        filter.Takes(o.mjd.value_or(0), o.observer, o.method, o.uncertain, selection.no_uncertain))
      ++(o.why == LeftOutObservation::Why::kNoDate ? counts.without_date : counts.without_magnitude);
  return counts;
}

std::string SelectionWords(const LightCurveSelection& selection) {
  std::vector<std::string> parts;
  if (selection.from && selection.to)
    parts.push_back(IsoDate(*selection.from) + " to " + IsoDate(*selection.to));
  else if (selection.from)
    parts.push_back("from " + IsoDate(*selection.from));
  else if (selection.to)
    parts.push_back("up to " + IsoDate(*selection.to));
  if (!selection.observers.empty()) {
    std::vector<std::string> codes;
    // Upper case comes before the conversion, while each character is still a single byte.
    for (const std::string& code : selection.observers) codes.push_back(Cp437ToUtf8(UpperCase(code)));
    parts.push_back((codes.size() == 1 ? "observer " : "observers ") + Listed(codes));
  }
  if (!selection.methods.empty()) {
    std::vector<std::string> letters;
    for (const char letter : UpperCase(selection.methods)) letters.emplace_back(1, letter);
    parts.push_back((letters.size() == 1 ? "method " : "methods ") + Listed(letters));
  }
  if (selection.no_uncertain) parts.emplace_back("uncertain estimates left out");
  if (selection.one_per_night) parts.emplace_back("one estimate per observer and night");
  std::string words;
  for (const std::string& part : parts) words += (words.empty() ? "" : ", ") + part;
  return words;
}
