// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/light_curve.h"

#include <algorithm>
#include <optional>

#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "elements/name_search.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"

namespace {

struct Brightness {
  double magnitude;
  bool upper_limit, uncertain;
};

std::optional<Brightness> ReadBrightness(std::string_view stored) {
  const BrightnessParts parts = SplitBrightness(stored);
  const std::optional<double> magnitude = ParseReal(parts.number);
  if (!magnitude || *magnitude < kEstimateRange.low || *magnitude > kEstimateRange.high) return std::nullopt;
  return Brightness{*magnitude, parts.fainter, parts.uncertain};
}

// The instant of an observation (MJD, UT); nothing for a date the calendar
// does not have, a year of more than four digits, or a time of day outside
// 0..999 thousandths.
std::optional<double> ObservedAt(const ObservationRecord& o) {
  if (o.obs_year < 1 || o.obs_year > 9999 || !IsCalendarDate(o.obs_day, o.obs_month, o.obs_year) ||
      !(o.day_thousandths >= 0 && o.day_thousandths < 1000))
    return std::nullopt;
  return MjdFromDate(o.obs_day, o.obs_month, o.obs_year, o.day_thousandths * 0.024);
}

}  // namespace

bool ObservationChoice::Holds(const ObservationRecord& o) const {
  if (!record_number) return NameOrDesignationHolds(o.comet_name, o.provisional_designation, text);
  return (!name.empty() && SearchForm(o.comet_name) == name) ||
         (!designation.empty() && SearchForm(o.provisional_designation) == designation);
}

ObservationChoice ObservationsOfComet(std::string_view comet_text, const CometRecord& comet) {
  const std::string name = Utf8Trimmed(comet.comet_name), designation = Utf8Trimmed(comet.provisional_designation);
  const bool record_number = comet_text.starts_with('#');
  std::string shown = "\"";
  shown += Cp437ToUtf8(comet_text);
  shown += '"';
  if (record_number && !(name.empty() && designation.empty()))
    shown =
        name + (name.empty() || designation.empty() ? "" : " ") + (designation.empty() ? "" : "(" + designation + ")");
  return {SearchForm(comet_text), record_number, SearchForm(comet.comet_name),
          SearchForm(comet.provisional_designation), shown};
}

std::vector<LightCurvePoint> LightCurvePoints(const ObservationRecords& records, std::size_t expected,
                                              const ObservationChoice& choice, const OrbitSetup& orbit,
                                              TextSink message, const LeftOutNote& left_out) {
  std::vector<LightCurvePoint> points;
  points.reserve(expected);
  const OutputFrame frame = OutputFrameOf(orbit, CenturiesFromEquinox(2000));
  records([&](const ObservationRecord& o) {
    if (!choice.Holds(o)) return;
    const std::optional<double> mjd = ObservedAt(o);
    const std::optional<Brightness> brightness = ReadBrightness(o.brightness);
    const std::string_view method = Trimmed(o.magnitude_method);
    const char method_letter = method.empty() ? ' ' : UpCase(method[0]);
    if (!mjd || !brightness) {
      left_out({mjd ? LeftOutObservation::Why::kNoMagnitude : LeftOutObservation::Why::kNoDate, mjd,
                std::string(Trimmed(o.observer_code)), method_letter, SplitBrightness(o.brightness).uncertain});
      return;
    }
    const CometPosition p = CometPositionAt(orbit, frame, CenturiesFromMjd(*mjd), message);
    points.push_back({*mjd, std::string(Trimmed(o.brightness)), brightness->magnitude, brightness->upper_limit,
                      brightness->uncertain, std::string(Trimmed(o.observer_code)), method_letter,
                      ParseReal(Trimmed(o.aperture)), p, brightness->magnitude - EarthDistanceTerm(p.earth_distance)});
  });
  // A log is mostly kept in the order of its dates already.
  const auto earlier = [](const LightCurvePoint& a, const LightCurvePoint& b) { return a.mjd < b.mjd; };
  if (!std::is_sorted(points.begin(), points.end(), earlier)) std::stable_sort(points.begin(), points.end(), earlier);
  return points;
}

std::vector<LightCurvePoint> LightCurvePoints(const std::vector<ObservationRecord>& records,
                                              const ObservationChoice& choice, const OrbitSetup& orbit,
                                              TextSink message, const LeftOutNote& left_out) {
  const auto each = [&](const ObservationTaker& take) {
    for (const ObservationRecord& o : records) take(o);
  };
  return LightCurvePoints(each, records.size(), choice, orbit, message, left_out);
}
