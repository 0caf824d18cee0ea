// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/deep_sky.h"

#include <algorithm>
#include <cmath>

#include "astro/frames.h"
#include "platform/pascal_text.h"
#include "platform/real48.h"
#include "platform/text_file.h"

namespace {

constexpr std::size_t kReadColumns = 30;

// Columns first..last (1-based) of the line; what lies past its end is
// empty.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

double FieldValue(std::string_view field) { return ParseReal(field).value_or(0); }

}  // namespace

DeepSkyObject ParseDeepSkyLine(std::string_view line) {
  line = line.substr(0, kReadColumns);
  DeepSkyObject object{};
  object.name = Columns(line, 1, 5);
  const double minutes = FieldValue(Columns(line, 11, 12)) + FieldValue(Columns(line, 13, 14));
  object.ra = Real48Round(FieldValue(Columns(line, 8, 9)) + minutes / 60);
  const std::string_view degrees = Columns(line, 18, 20);
  const double dec = std::abs(FieldValue(degrees)) + FieldValue(Columns(line, 22, 23)) / 60;
  object.dec = Real48Round(Trimmed(degrees).starts_with('-') ? -dec : dec);
  return object;
}

DeepSkyList ReadDeepSkyObjects(TextFile& file) {
  DeepSkyList list{{}, false};
  std::string line;
  while (file.ReadLine(line)) {
    // Nothing past the read columns counts, so a line blank there names
    // no object.
    if (Trimmed(std::string_view(line).substr(0, kReadColumns)).empty()) continue;
    if (list.objects.size() == kMaxDeepSkyObjects) {
      list.cut = true;
      break;
    }
    list.objects.push_back(ParseDeepSkyLine(line));
  }
  return list;
}

double DistanceFromObject(double ra, double dec, const DeepSkyObject& object) {
  const double cos_d =
      CosDeg(15 * (ra - object.ra)) * CosDeg(dec) * CosDeg(object.dec) + SinDeg(dec) * SinDeg(object.dec);
  return ArcCosDeg(std::clamp(cos_d, -1.0, 1.0));
}

std::string AppulseLine(const DeepSkyObject& object, const CalendarDate& date, double distance, SexagesimalParts ra,
                        SexagesimalParts dec, double altitude, std::string_view comet_name,
                        std::string_view provisional_designation) {
  // Built by appending: a search can write thousands of these.
  std::string s;
  s.reserve(96);
  // Plain decimal, with one blank in front of a single character.
  const auto part = [&s](int n) {
    if (n >= 0 && n <= 9) s += ' ';
    s += std::to_string(n);
  };
  s += object.name.str();
  s += ' ';
  s += std::to_string(date.year);
  s += ' ';
  part(date.month);
  s += ' ';
  part(date.day);
  if (s.size() <= 16) {
    s += "  ";
    while (s.size() < 16) s += "  ";
  }
  s += FormatReal(distance, 5, 2);
  while (s.size() < 23) s += ' ';
  const auto sexagesimal = [&](SexagesimalParts parts) {
    part(parts.whole);
    s += ':';
    part(parts.minutes);
    s += ':';
    part(parts.seconds);
  };
  s += "  ";
  sexagesimal(ra);
  s += "   ";
  sexagesimal(dec);
  s += "  ";
  s += FormatReal(altitude, 5, 1);
  s += "  ";
  s += comet_name.substr(0, 15);
  s += "  ";
  s += provisional_designation;
  return s;
}
