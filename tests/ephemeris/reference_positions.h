// SPDX-License-Identifier: GPL-3.0-or-later
// The references of reference_positions.csv (make_reference.py): comets of
// real elements and one made up, each at its dates, as an independent
// two-body computation with ERFA's Earth puts them.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "elements/comet_record.h"
#include "orbit_fields.h"
#include "platform/real48.h"

// One line of reference_positions.csv (see make_reference.py, which wrote it
// from an independent two-body computation with ERFA's Earth).
struct Reference {
  std::string name;
  CometRecord comet;
  double mjd;
  double ra_degrees;
  double dec_degrees;
  double earth_distance;
  double sun_distance;
};

inline std::vector<Reference> ReadReferences() {
  std::ifstream in(EPHEMERIS_FIXTURES "/reference_positions.csv");
  std::vector<Reference> references;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string field; std::getline(fields, field, ',');) f.push_back(field);
    if (f.size() != 15) continue;
    Reference r;
    r.name = f[0];
    r.comet.equinox = Real48Round(std::stod(f[1]));
    ReadOrbitFields(f, 2, r.comet);
    r.mjd = std::stod(f[10]);
    r.ra_degrees = std::stod(f[11]);
    r.dec_degrees = std::stod(f[12]);
    r.earth_distance = std::stod(f[13]);
    r.sun_distance = std::stod(f[14]);
    references.push_back(r);
  }
  return references;
}
