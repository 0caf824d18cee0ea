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
  int status = 1;
  try {
    status = companion.run(arguments, out, err);
  } catch (const RunTimeError& error) {
    err << companion.name << ": " << TerminalSafe(FileFailure(error)) << "\n";
  }
  // Output that did not reach its place (a full disk, a closed pipe) is no
  // success, whatever the command found.
  if (!out.flush()) {
    err << companion.name << ": cannot write standard output; what it was to show is lost\n";
    return status == 0 ? 1 : status;
  }
  return status;
}
