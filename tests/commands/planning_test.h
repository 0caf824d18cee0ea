// SPDX-License-Identifier: GPL-3.0-or-later
// The ground of the tests of orbivex-ephemeris and orbivex-tonight: the
// reference that make_reference.py --commands wrote from an independent
// two-body computation with ERFA's Earth and Sun, the files the commands
// read, and a run of a command with what it printed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/horizon.h"
#include "command_run.h"
#include "elements/comet_record.h"
#include "platform/real48.h"
#include "platform/record_file.h"
#include "platform/test_doubles.h"
#include "shell/config.h"
#include "shell/state.h"

// One line of reference_commands.csv: a comet at one instant.
struct CommandReference {
  std::string kind;  // "ephemeris", or "evening" / "morning" of the night of `date`
  std::string date;  // YYYY-MM-DD
  CometRecord comet;
  ObservingSite site;
  double mjd;
  double ra_degrees, dec_degrees;
  double earth_distance, sun_distance;
  double elongation, altitude, magnitude;
};

inline std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

inline std::vector<CommandReference> ReadCommandReference() {
  std::ifstream in(COMMAND_FIXTURES "/reference_commands.csv");
  std::vector<CommandReference> references;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = SplitCsv(line);
    if (f.size() != 26) continue;
    const auto real = [&](std::size_t i) { return std::stod(f[i]); };
    CommandReference r;
    r.kind = f[0];
    r.date = f[1];
    CometRecord& c = r.comet;
    c.comet_name = PadCometName(f[2]);
    c.provisional_designation = PadDesignation(f[3]);
    // As an elements file holds them.
    c.equinox = Real48Round(real(4));
    c.perihelion_year = static_cast<std::int16_t>(std::stoi(f[5]));
    c.perihelion_month = static_cast<std::int16_t>(std::stoi(f[6]));
    c.perihelion_day = Real48Round(real(7));
    c.perihelion_distance = Real48Round(real(8));
    c.eccentricity = Real48Round(real(9));
    c.arg_perihelion = Real48Round(real(10));
    c.ascending_node = Real48Round(real(11));
    c.inclination = Real48Round(real(12));
    c.magnitude_m0 = Real48Round(real(13));
    c.magnitude_n = Real48Round(real(14));
    r.site = {real(15), real(16), real(17)};
    r.mjd = real(18);
    r.ra_degrees = real(19);
    r.dec_degrees = real(20);
    r.earth_distance = real(21);
    r.sun_distance = real(22);
    r.elongation = real(23);
    r.altitude = real(24);
    r.magnitude = real(25);
    references.push_back(r);
  }
  return references;
}

inline void WriteElementsFile(const std::string& path, const std::vector<CometRecord>& comets) {
  RecordFile file(kCometRecordSize);
  ASSERT_TRUE(file.Create(path));
  for (std::size_t n = 0; n < comets.size(); ++n) WriteCometRecord(file, static_cast<std::int32_t>(n), comets[n]);
}

inline void WriteConfiguration(const std::string& path, const char* elements_file, const ObservingSite& site) {
  ConfigRecord record = DefaultConfiguration();
  record.elements_file_name = elements_file;
  record.latitude = site.latitude;
  record.longitude = site.longitude;
  record.ut_correction = site.ut_correction;
  const auto bytes = EncodeConfigRecord(record);
  WriteFileBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The difference of two right ascensions in degrees, as arcseconds on the sky.
inline double RaArcseconds(double ra_degrees, double reference_degrees, double dec_degrees) {
  double d = ra_degrees - reference_degrees;
  d -= 360 * std::round(d / 360);
  return d * 3600 * std::cos(dec_degrees * M_PI / 180);
}

class PlanningTest : public ::testing::Test {
 protected:
  PlanningTest() { ResetProgramState(); }
  ScratchDirectory dir;
  const std::vector<CommandReference> reference = ReadCommandReference();
};
