// SPDX-License-Identifier: GPL-3.0-or-later
// reference_south.csv, which make_reference.py --south wrote from ERFA's
// Sun and Moon: the Sun's crossings through twilights of every depth in
// civil days at southern sites and in the polar days, and the altitudes of
// C/2023 A3 and of the Moon at instants there.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/horizon.h"

// The fields of a CSV line, the empty ones too.
inline std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

// The Sun's crossings through -depth in one local civil day at one site.
struct DayLimits {
  ObservingSite site;
  CalendarDate date;
  double depth;
  std::optional<double> rise, set;  // MJD (UT)
};

struct SkyInstant {
  ObservingSite site;
  double mjd;
  double comet_altitude, moon_altitude;
};

struct SouthernReference {
  std::vector<DayLimits> limits;
  std::vector<SkyInstant> sky;
};

inline SouthernReference ReadSouthernReference(const char* path) {
  std::ifstream in(path);
  SouthernReference reference;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = CsvFields(line);
    const ObservingSite site{std::stod(f[1]), std::stod(f[2]), std::stod(f[3])};
    if (f[0] == "limits") {
      const auto part = [&](std::size_t at, std::size_t length) {
        return static_cast<std::int16_t>(std::stoi(f[4].substr(at, length)));
      };
      const auto mjd = [](const std::string& text) {
        return text.empty() ? std::nullopt : std::optional<double>(std::stod(text));
      };
      reference.limits.push_back(
          {site, {part(8, 2), part(5, 2), part(0, 4), 0}, std::stod(f[5]), mjd(f[6]), mjd(f[7])});
    } else if (f[0] == "sky") {
      reference.sky.push_back({site, std::stod(f[4]), std::stod(f[5]), std::stod(f[6])});
    }
  }
  return reference;
}
