// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_text.h"

#include <algorithm>

#include "astro/calendar.h"
#include "observations/observation_form.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"

namespace {

constexpr std::size_t kFieldCount = 17;

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t bar = line.find('|');
    fields.emplace_back(Trimmed(line.substr(0, bar)));
    if (bar == std::string_view::npos) return fields;
    line.remove_prefix(bar + 1);
  }
}

std::string Upper(std::string text) {
  for (char& c : text) c = UpCase(c);
  return text;
}

// "1997-03-29" and "19:45"; a date the calendar does not have is refused.
bool ReadDateAndTime(std::string_view date, std::string_view time, ObservationRecord& o) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 5 || time[2] != ':') return false;
  const auto year = ParseInt(date.substr(0, 4)), month = ParseInt(date.substr(5, 2)), day = ParseInt(date.substr(8, 2));
  const auto hours = ParseInt(time.substr(0, 2)), minutes = ParseInt(time.substr(3, 2));
  if (!year || !month || !day || !hours || !minutes) return false;
  if (*hours > 23 || *minutes > 59) return false;
  const auto day16 = static_cast<std::int16_t>(*day), month16 = static_cast<std::int16_t>(*month),
             year16 = static_cast<std::int16_t>(*year);
  if (!IsCalendarDate(day16, month16, year16)) return false;
  const UtDate ut = UtFromClock(day16, month16, year16, *hours, *minutes, 0);
  o.obs_year = ut.year;
  o.obs_month = ut.month;
  o.obs_day = ut.day;
  o.day_thousandths = ut.day_thousandths;
  return true;
}

}  // namespace

TextObservation ObservationFromText(std::string_view line) {
  const std::vector<std::string> f = Fields(line);
  if (f.size() != kFieldCount)
    return {std::nullopt, Plural(f.size(), "field", "fields") + ", not " + std::to_string(kFieldCount)};
  ObservationRecord o;
  if (f[0].empty()) return {std::nullopt, "no comet"};
  o.comet_name = PadRight(f[0], 32);
  o.provisional_designation = PadRight(f[1], 12);
  if (!ReadDateAndTime(f[2], f[3], o)) return {std::nullopt, "date " + f[2] + " " + f[3] + " is no UT date and time"};
  const std::optional<std::string> brightness = BrightnessEntry(f[5]);
  const std::optional<std::string> aperture = ApertureEntry(f[7]);
  const std::optional<std::string> coma = ComaEntry(f[11]);
  const std::optional<std::string> tail = TailEntry(f[13]);
  if (!brightness) return {std::nullopt, "magnitude " + f[5] + " is no number of three characters"};
  if (!aperture) return {std::nullopt, "aperture " + f[7] + " is no number of three characters"};
  if (!coma) return {std::nullopt, "coma " + f[11] + " is no number of three characters"};
  if (!tail) return {std::nullopt, "tail " + f[13] + " is no number"};
  if (f[4].size() > 1 || f[8].size() > 1 || f[6].size() > 2) return {std::nullopt, "a code has too many letters"};
  o.magnitude_method = PadRight(Upper(f[4]), 1);
  o.brightness = *brightness;
  o.magnitude_reference = PadRight(Upper(f[6]), 2);
  o.aperture = *aperture;
  o.instrument_type = PadRight(Upper(f[8]), 1);
  o.focal_ratio = PadRight(f[9], 2);
  o.magnification = PadRight(f[10], 4);
  o.coma_diameter = *coma;
  o.degree_of_condensation = PadRight(f[12], 2);
  o.tail_length = *tail;
  o.tail_position_angle = PadRight(f[14], 3);
  o.observer_code = PadRight(f[15], 5);
  o.remarks[0] = f[16];
  return {o, {}};
}

void SortNewestFirst(std::vector<ObservationRecord>& observations) {
  std::stable_sort(observations.begin(), observations.end(), ObservedLater);
}
