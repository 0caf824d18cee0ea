// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/make_observations_command.h"

#include <optional>
#include <ostream>

#include "commands/command_line.h"
#include "commands/data_files.h"
#include "observations/observation_record.h"
#include "observations/observation_text.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/file_lock.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"
#include "platform/replacement_file.h"
#include "platform/run_time_error.h"
#include "platform/text_file.h"

namespace {

// Turns a text file of observations into a file of binary records. The text is read to its end
// before the target is touched, and a line that cannot be read gets a message and makes the
// command return 1 without writing. Otherwise the records are sorted, the target is locked, and a
// replacement file is filled and committed.
constexpr char kUsage[] = "usage: orbivex-make-observations TEXT NAME\n";

constexpr char kHelp[] =
    "Usage: orbivex-make-observations TEXT NAME\n"
    "\n"
    "Writes the observations of the text file TEXT, one a line with its fields\n"
    "separated by | (see data/Observations.txt), as the ORBIVEX observation file\n"
    "NAME.dat in the current directory, newest first. Nothing is written when a\n"
    "line is not an observation.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n";

constexpr CommandSyntax kSyntax{"orbivex-make-observations", kUsage, {}, 2};

}  // namespace

int RunMakeObservationsCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::vector<std::string> operands;
  if (const std::optional<int> done = ReadOperandsOrAnswer(kSyntax, arguments, operands, kHelp, out, err)) return *done;
  if (operands.size() != 2) {
    err << kUsage;
    return 2;
  }
  const std::string& source = operands[0];
  TextFile text;
  if (!text.OpenRead(source)) {
    err << TerminalSafe(source) << ": cannot be read\n";
    return 1;
  }
  std::vector<ObservationRecord> observations;
  // Reading goes on after a bad line, so that one run reports them all; the flag then ends the
  // command before the lock is taken.
  bool complete = true;
  std::string line;
  // Blank and comment lines are counted too, because continue still runs ++number: a bad line
  // below one comment line is reported as 2.
  for (int number = 1; text.ReadLine(line); ++number) {
    const std::string_view bare = Trimmed(line);
    if (bare.empty() || bare.front() == '#') continue;
    const TextObservation read = ObservationFromText(line);
    if (read.observation) {
      observations.push_back(*read.observation);
    } else {
      err << TerminalSafe(source) << ":" << number << ": " << TerminalSafe(ShownLine(read.error)) << "\n";
      complete = false;
    }
  }
  if (!complete) return 1;
  // A text without observations is no error: the loop below then writes no record and the file is
  // committed empty.
  SortNewestFirst(observations);
  const std::string path = ObservationsFilePath("", operands[1]);
  const bool existed = FileNameExists(path);
  const std::optional<FileLock> lock = LockDataFile(kSyntax, path, ResolveFileName(path), existed, err);
  if (!lock) return 1;
  try {
    ReplacementFile file(path, kObservationRecordSize);
    for (std::size_t n = 0; n < observations.size(); ++n)
      WriteObservationRecord(file.file(), static_cast<std::int32_t>(n), observations[n]);
    // Commit comes after the last record, so a write that throws skips it.
    file.Commit();
  } catch (const RunTimeError& error) {
    CommandMessage(kSyntax, err) << TerminalSafe(WriteFailure(error, ResolveFileName(path), existed)) << "\n";
    return 1;
  }
  out << Plural(observations.size(), "observation", "observations") << " written to " << TerminalSafe(path) << "\n";
  return 0;
}
