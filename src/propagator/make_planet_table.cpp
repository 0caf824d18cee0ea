// SPDX-License-Identifier: GPL-3.0-or-later
// The build's maker of the planets' table (planet_table.h) from libnova's
// theories: `orbivex-make-planet-table FILE` writes it to FILE, beside it
// first and then in its place, so that a stopped build leaves no half of a
// table for the next to take as done.
#include <iostream>
#include <string>

#include "platform/file_lock.h"
#include "platform/text_replacement.h"
#include "propagator/planet_series.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: orbivex-make-planet-table FILE\n";
    return 2;
  }
  const std::string path = argv[1];
  FileLock lock;
  TextReplacement table;
  if (lock.Take(path, kCommandLockWaitMs, Replace::kWhateverIsThere) != LockOutcome::kTaken ||
      !table.Start(path, TextStart::kEmpty, Replace::kWhateverIsThere)) {
    std::cerr << "orbivex-make-planet-table: " << path << " cannot be written\n";
    return 1;
  }
  table.Write(PlanetTableBytes(PlanetTableFromSeries()));
  if (!table.Commit()) {
    std::cerr << "orbivex-make-planet-table: " << path << " cannot be written: the disk is full or failed\n";
    return 1;
  }
  return 0;
}
