// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/companions.h"

#include <ostream>

#include "commands/data_files.h"
#include "commands/stop_signals.h"
#include "platform/cp437.h"
#include "platform/run_time_error.h"
#include "platform/scratch_files.h"

int RunCompanion(const Companion& companion, const std::vector<std::string>& arguments, std::ostream& out,
                 std::ostream& err) {
  if (companion.stops_itself) StopOnSignals();
  if (companion.writes_here) RemoveStaleScratchFiles("");
  try {
    return companion.run(arguments, out, err);
  } catch (const RunTimeError& error) {
    err << companion.name << ": " << TerminalSafe(FileFailure(error)) << "\n";
    return 1;
  }
}
