// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every command-line companion: the build compiles this file
// once for each, with ORBIVEX_COMMAND naming its entry of kCompanions.
#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

#include "commands/companions.h"
#include "commands/stop_signals.h"

namespace {

constexpr std::size_t kCompanion = CompanionIndex(ORBIVEX_COMMAND);
static_assert(kCompanion < kCompanions.size(), "ORBIVEX_COMMAND names no entry of kCompanions");

}  // namespace

int main(int argc, char** argv) {
  const int status =
      RunCompanion(kCompanions[kCompanion], std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  EndAsStopSignalWould();
  return status;
}
