// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/chart_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "astro/calendar.h"
#include "platform/pascal_text.h"

namespace {

const std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string TextOf(double x, int decimals) { return FormatReal(x, 0, decimals); }

std::string Padded(std::int64_t n) {
  std::string text = n < 10 ? "0" : "";
  text += std::to_string(n);
  return text;
}

// "8h 40m 50.3s", rounded to a tenth of a second of time.
std::string RaText(double ra) {
  const std::int64_t tenths = std::llround(ra / 15 * 36000) % 864000;
  return std::to_string(tenths / 36000) + "h " + Padded(tenths / 600 % 60) + "m " + Padded(tenths / 10 % 60) + "." +
         std::to_string(tenths % 10) + "s";
}

// "+20° 32′ 33″", rounded to the arcsecond.
std::string DecText(double dec) {
  const std::int64_t seconds = std::llround(std::abs(dec) * 3600);
  return std::string(dec < 0 && seconds > 0 ? "\u2212" : "+") + Padded(seconds / 3600) + "\u00b0 " +
         Padded(seconds / 60 % 60) + "\u2032 " + Padded(seconds % 60) + "\u2033";
}

std::string PlaceText(double ra, double dec) { return "RA " + RaText(ra) + ", Dec " + DecText(dec) + " (2000.0)"; }

std::string SizeText(const DeepSkyEntry& object) {
  const auto minutes = [](double degrees) { return TextOf(degrees * 60, degrees * 60 < 10 ? 1 : 0) + "\u2032"; };
  if (object.major_axis <= 0) return {};
  if (object.minor_axis <= 0 || object.minor_axis == object.major_axis) return ", " + minutes(object.major_axis);
  return ", " + minutes(object.major_axis) + " \u00d7 " + minutes(object.minor_axis);
}

}  // namespace

std::string StarTitle(const CatalogueStar& star) {
  return (star.hip != 0 ? "HIP " + std::to_string(star.hip) : std::string("Star without HIP number")) + ", mag " +
         TextOf(star.magnitude, 2) + ", " + PlaceText(star.ra, star.dec);
}

std::string ObjectTitle(const DeepSkyEntry& object) {
  std::string title;
  for (const std::string& name : object.names) title += (title.empty() ? "" : " = ") + name;
  if (object.magnitude) title += ", mag " + TextOf(*object.magnitude, 1);
  return title + SizeText(object) + ", " + PlaceText(object.ra, object.dec);
}

std::string CometTitle(const TrackPoint& p) {
  return p.when + ": " + PlaceText(p.ra, p.dec) + ", mag " + TextOf(p.magnitude, 1);
}

std::string DateLabel(double mjd, bool with_year) {
  const CalendarDate date = DateFromMjd(mjd);
  return (with_year ? std::to_string(date.year) + " " : "") +
         std::string(kMonths[static_cast<std::size_t>(date.month - 1)]) + " " + std::to_string(date.day);
}

std::string DecLabel(double dec, double step) {
  const std::int64_t minutes = std::llround(std::abs(dec) * 60);
  std::string text = std::string(dec < 0 && minutes > 0 ? "\u2212" : "+") + std::to_string(minutes / 60) + "\u00b0";
  if (step < 1) text += Padded(minutes % 60) + "\u2032";
  return text;
}

std::string RaLabel(double ra, double step) {
  const std::int64_t minutes = std::llround(ra / 15 * 60) % 1440;
  return std::to_string(minutes / 60) + "h" + (step < 15 ? Padded(minutes % 60) + "m" : "");
}

std::string WidthText(double degrees) {
  if (degrees >= 1) return TextOf(degrees, degrees == std::floor(degrees) ? 0 : 1) + "\u00b0";
  return TextOf(degrees * 60, 0) + "\u2032";
}
