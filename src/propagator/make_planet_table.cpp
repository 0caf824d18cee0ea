// SPDX-License-Identifier: GPL-3.0-or-later
// The build's maker of the planets' table (planet_table.h) from libnova's
// theories: `orbivex-make-planet-table FILE` writes it to FILE, beside it
// first and then in its place, so that a stopped build leaves no half of a
// table for the next to take as done.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "propagator/planet_series.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: orbivex-make-planet-table FILE\n";
    return 2;
  }
  const std::string path = argv[1];
  const std::string scratch = path + ".new";
  {
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    out << PlanetTableBytes(PlanetTableFromSeries());
    out.close();
    if (!out) {
      std::cerr << "orbivex-make-planet-table: " << scratch << " cannot be written\n";
      std::remove(scratch.c_str());
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(scratch, path, error);
  if (error) {
    std::cerr << "orbivex-make-planet-table: " << path << ": " << error.message() << "\n";
    return 1;
  }
  return 0;
}
