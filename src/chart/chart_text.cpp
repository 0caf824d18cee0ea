// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "astro/calendar.h"
#include "platform/pascal_text.h"

namespace {

const std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The superscripts 1, 2 and 3 are Latin-1 characters apart from the others, so the digits need a
// table rather than an offset from zero.
const std::array<std::string_view, 10> kSuperscripts = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                                        "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};

std::string TextOf(double x, int decimals) { return FormatReal(x, 0, decimals); }

// Expects n not to be negative; 5 becomes "05", and numbers of three digits stay whole.
void AppendPadded(std::string& text, std::int64_t n) {
  if (n < 10) text += '0';
  text += std::to_string(n);
}

std::string Padded(std::int64_t n) {
  std::string text;
  AppendPadded(text, n);
  return text;
}

// "RA 8h 40m 50.3s, Dec +20° 32′ 33″ (2000.0)", rounded to a tenth of a
// second of time and to the arcsecond; a picture holds thousands of them.
void AppendPlace(std::string& text, double ra, double dec) {
  // Rounding once to whole tenths of a second, before splitting, lets a carry run through to the
  // hours, so no "60.0s" appears. An hour is 36000 tenths and a day 864000: 130.2096 degrees gives
  // 312503, or 8h 40m 50.3s, and 359.99999 rounds up to 864000, which the remainder brings back to
  // 0h.
  const std::int64_t tenths = std::llround(ra / 15 * 36000) % 864000;
  text += "RA ";
  text += std::to_string(tenths / 36000);
  text += "h ";
  AppendPadded(text, tenths / 600 % 60);
  text += "m ";
  AppendPadded(text, tenths / 10 % 60);
  text += '.';
  text += static_cast<char>('0' + tenths % 10);
  text += "s, Dec ";
  const std::int64_t seconds = std::llround(std::abs(dec) * 3600);
  // The sign is chosen after rounding: -0.0001 degrees is 0.36 arcseconds, rounds to zero and gets
  // a plus.
  text += dec < 0 && seconds > 0 ? "\u2212" : "+";
  AppendPadded(text, seconds / 3600);
  text += "\u00b0 ";
  AppendPadded(text, seconds / 60 % 60);
  text += "\u2032 ";
  AppendPadded(text, seconds % 60);
  text += "\u2033 (2000.0)";
}

std::string PlaceText(double ra, double dec) {
  std::string text;
  AppendPlace(text, ra, dec);
  return text;
}

// The axes are in degrees. The text brings its own leading comma, and is empty without a major
// axis, so ObjectTitle can append it either way.
std::string SizeText(const DeepSkyEntry& object) {
  const auto minutes = [](double degrees) { return TextOf(degrees * 60, degrees * 60 < 10 ? 1 : 0) + "\u2032"; };
  if (object.major_axis <= 0) return {};
  // A missing minor axis, or one equal to the major, gives a single size.
  if (object.minor_axis <= 0 || object.minor_axis == object.major_axis) return ", " + minutes(object.major_axis);
  return ", " + minutes(object.major_axis) + " \u00d7 " + minutes(object.minor_axis);
}

}  // namespace

std::string StarTitle(const CatalogueStar& star, const StarName* name) {
  std::string title;
  if (name != nullptr) {
    // Each name can bring its comma along because the HIP number, or the words that replace it,
    // follows in every case.
    if (!name->proper.empty()) (title += name->proper) += ", ";
    for (const std::string& designation : name->designations) (title += designation) += ", ";
  }
  if (star.hip != 0)
    (title += "HIP ") += std::to_string(star.hip);
  else
    title += "Star without HIP number";
  title += ", mag ";
  AppendReal(title, star.magnitude, 0, 2);
  title += ", ";
  AppendPlace(title, star.ra, star.dec);
  return title;
}

std::vector<std::string> StarLabels(const StarName& name, double magnitude) {
  std::vector<std::string> labels;
  if (!name.proper.empty() && magnitude < kNamedStarMagnitude) labels.push_back(name.proper);
  if (name.designations.empty()) return labels;
  // Prefers the first designation that does not begin with a digit, wherever it stands in the
  // list; the front one serves only when all are numbers.
  const auto letter = std::find_if(name.designations.begin(), name.designations.end(),
                                   [](const std::string& d) { return !(d[0] >= '0' && d[0] <= '9'); });
  const std::string& designation = letter != name.designations.end() ? *letter : name.designations.front();
  // Cuts the constellation off: "21 And" leaves "21". Without a space, find gives npos and the
  // whole designation stays. The view points into the caller's name, which outlives it here.
  const std::string_view first = std::string_view(designation).substr(0, designation.find(' '));
  if (letter == name.designations.end()) {
    labels.emplace_back(first);
    return labels;
  }
  // The number of a letter shared by neighbours stands raised: "γ¹".
  std::string label;
  // Going byte by byte is sound in UTF-8, as no byte of a longer character has the value of an
  // ASCII digit. Letters pass through unchanged and "γ1" becomes "γ¹".
  for (const char c : first)
    label += c >= '0' && c <= '9' ? std::string(kSuperscripts[static_cast<std::size_t>(c - '0')]) : std::string(1, c);
  labels.push_back(label);
  return labels;
}

std::string ObjectTitle(const DeepSkyEntry& object) {
  std::string title;
  for (const std::string& name : object.names) title += (title.empty() ? "" : " = ") + name;
  if (object.magnitude) title += ", mag " + TextOf(*object.magnitude, 1);
  return title + SizeText(object) + ", " + PlaceText(object.ra, object.dec);
}

std::string CometTitle(const TrackPoint& p, std::optional<double> tail_angle) {
  return p.when + ": " + PlaceText(p.ra, p.dec) + ", mag " + TextOf(p.magnitude, 1) +
         (tail_angle ? ", tail towards position angle " + TextOf(*tail_angle, 0) + "\u00b0" : "");
}

std::string DateLabel(double mjd, bool with_year, double magnitude) {
  const CalendarDate date = DateFromMjd(mjd);
  // The month counts from 1, the table from 0.
  return (with_year ? std::to_string(date.year) + " " : "") +
         std::string(kMonths[static_cast<std::size_t>(date.month - 1)]) + " " + std::to_string(date.day) + " \u00b7 " +
         TextOf(magnitude, 1) + "m";
}

std::string DecLabel(double dec, double step) {
  // Whole minutes are taken before the sign and the degrees, so a line a hair below the equator
  // through rounding error reads "+0°" and not "−0°". At a step of 0.5, -0.5 gives 30 minutes and
  // "−0°30′".
  const std::int64_t minutes = std::llround(std::abs(dec) * 60);
  std::string text = std::string(dec < 0 && minutes > 0 ? "\u2212" : "+") + std::to_string(minutes / 60) + "\u00b0";
  if (step < 1) text += Padded(minutes % 60) + "\u2032";
  return text;
}

std::string RaLabel(double ra, double step) {
  // A day has 1440 minutes of time, so a line at 360 degrees is labelled "0h". At a step of 2.5
  // degrees, 127.5 gives 510 minutes and "8h30m".
  const std::int64_t minutes = std::llround(ra / 15 * 60) % 1440;
  return std::to_string(minutes / 60) + "h" + (step < 15 ? Padded(minutes % 60) + "m" : "");
}

std::string WidthText(double degrees) {
  if (degrees >= 1) return TextOf(degrees, degrees == std::floor(degrees) ? 0 : 1) + "\u00b0";
  return TextOf(degrees * 60, 0) + "\u2032";
}
