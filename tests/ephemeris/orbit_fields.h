// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "elements/comet_record.h"
#include "platform/real48.h"

// The orbit of a reference file's line from its perihelion year on (year,
// month, day, q, e, peri, node, incl), rounded as the elements file holds it.
inline void ReadOrbitFields(const std::vector<std::string>& f, std::size_t year, CometRecord& comet) {
  static constexpr double CometRecord::*kRealFields[] = {
      &CometRecord::perihelion_day, &CometRecord::perihelion_distance, &CometRecord::eccentricity,
      &CometRecord::arg_perihelion, &CometRecord::ascending_node,      &CometRecord::inclination};
  comet.perihelion_year = static_cast<std::int16_t>(std::stoi(f[year]));
  comet.perihelion_month = static_cast<std::int16_t>(std::stoi(f[year + 1]));
  for (std::size_t i = 0; i < std::size(kRealFields); ++i)
    comet.*kRealFields[i] = Real48Round(std::stod(f[year + 2 + i]));
}
