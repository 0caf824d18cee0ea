// SPDX-License-Identifier: GPL-3.0-or-later
// The deep-sky objects of the appulse search: the objects file, the
// distance of the comet from an object and the lines of the appulse list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "ephemeris/position.h"
#include "platform/counted_string.h"
#include "platform/text_file.h"

struct DeepSkyObject {
  CountedString<5> name;
  double ra;   // hours, equinox 2000.0
  double dec;  // degrees
};

// One line of the objects file, by its fixed columns (1-based): name 1-5,
// RA hours 8-9, whole minutes 11-12 and their tenths 13-14 (".7"),
// declination degrees 18-20 with their sign and arcminutes 22-23. Nothing
// after column 30 is read. A field that is not a number, an empty one too,
// counts 0; a minus in front of the degrees makes the whole declination
// negative, also for "-00".
DeepSkyObject ParseDeepSkyLine(std::string_view line);

inline constexpr std::size_t kMaxDeepSkyObjects = 250;

struct DeepSkyList {
  std::vector<DeepSkyObject> objects;
  bool cut;  // the file held more objects than the list keeps
};

// The objects of an open objects file in file order, at most
// kMaxDeepSkyObjects. A line of blanks only, or an empty one, holds no
// object and is passed over.
DeepSkyList ReadDeepSkyObjects(TextFile& file);

// Angular distance in degrees of the position (ra hours, dec degrees) from
// the object, by the cosine formula, which needs no care for the wrap of the
// right ascension at 0 h.
double DistanceFromObject(double ra, double dec, const DeepSkyObject& object);

// The first two lines of the appulse list; the degree sign is byte 248.
inline constexpr std::string_view kEncounterHeader =
    "Object  Date    Distance(\xF8)   Koordinates      Altitude   Comet";
inline constexpr std::string_view kEncounterSecondLine = "                                                  ";

// One line of the appulse list: the object, the date, the distance (deg),
// the comet's right ascension and declination split as in the ephemeris
// table, its altitude (deg), the first 15 characters of its name and its
// designation. Only the day, month and year of `date` are written.
std::string AppulseLine(const DeepSkyObject& object, const CalendarDate& date, double distance, SexagesimalParts ra,
                        SexagesimalParts dec, double altitude, std::string_view comet_name,
                        std::string_view provisional_designation);
