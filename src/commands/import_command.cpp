#include "commands/import_command.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>
#include <variant>

#include "commands/command_line.h"
#include "commands/data_files.h"
#include "commands/stop_signals.h"
#include "elements/mpc_import.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "platform/run_time_error.h"
#include "platform/text_file.h"

namespace {

constexpr char kUsage[] = "Usage: orbivex-import FILE [NAME]   (orbivex-import --help explains it)\n";

constexpr char kHelp[] =
    "Usage: orbivex-import FILE [NAME]\n"
    "\n"
    "Appends the comets of FILE, a list of comet orbits in the one-line format of\n"
    "the Minor Planet Center (CometEls.txt), to the ORBIVEX elements file NAME.dat\n"
    "in the current directory. NAME has 1 to 8 letters, digits, _ or -, and is\n"
    "Komet when it is not given. The elements file is created when it does not\n"
    "exist; the records already in it are kept as they are. With - as FILE the\n"
    "list is read from standard input:\n"
    "  curl -s https://www.minorplanetcenter.net/iau/MPCORB/CometEls.txt |\n"
    "    orbivex-import - Mpc2027\n"
    "\n"
    "A line is imported whole or not at all. A line that cannot be read, and a\n"
    "comet whose elements lie outside what ORBIVEX accepts (q of 11 AU or more,\n"
    "e of 1.2 or more, an angle of 0, a perihelion before 1801 or after 2399),\n"
    "is skipped and reported on standard error with its line number and why.\n"
    "The angles are taken for equinox 2000; the absolute magnitude becomes M0 and\n"
    "the slope parameter N; the period follows from q and e.\n"
    "\n"
    "The elements file is replaced in one step: an import that fails or is\n"
    "interrupted leaves it as it was.\n"
    "\n"
    "  -h, --help    show this help and exit\n"
    "      --version show the version and exit\n"
    "\n"
    "Exit status: 0 when comets were imported; 1 when FILE could not be read,\n"
    "held no comet that could be imported, or the elements file could not be\n"
    "written; 2 for a wrong command line.\n";

constexpr CommandSyntax kSyntax{"orbivex-import", kUsage, {}, 2};

bool IsElementsFileName(std::string_view name) {
  return !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
  });
}

// A message with the bytes of the list or of the command line in it, which
// a terminal may then safely show.
void Report(std::ostream& err, std::string_view message) { err << TerminalSafe(message) << "\n"; }

// Thrown between two records once a stop signal has come; unwinding erases
// the scratch file of the new version.
struct ImportStopped {};

void StopIfSignalled() {
  if (StopSignal() != 0) throw ImportStopped{};
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::vector<std::string> operands;
  if (const std::optional<int> done = ReadOperandsOrAnswer(kSyntax, arguments, operands, kHelp, out, err)) return *done;
  if (operands.empty()) {
    CommandMessage(kSyntax, err) << "which list? FILE is missing\n" << kUsage;
    return 2;
  }
  // The list as the messages name it.
  const std::string source = operands[0] == "-" ? "standard input" : operands[0];
  const std::string name = operands.size() == 2 ? operands[1] : "Komet";
  if (!IsElementsFileName(name)) {
    Report(err, "orbivex-import: NAME must have 1 to 8 letters, digits, _ or -, and no extension: " + name);
    return 2;
  }
  const std::string target = ElementsFilePath("", name);
  // The name as it stands in the directory, whatever the case asked for.
  const std::string shown = ResolveFileName(target);
  bool existed = false;
  try {
    TextFile list;
    if (!(operands[0] == "-" ? list.OpenStandardInput() : list.OpenRead(source))) {
      Report(err, "orbivex-import: cannot read " + source);
      return 1;
    }
    RecordFile old_file(kCometRecordSize);
    existed = old_file.Open(target);
    std::error_code size_error;
    const std::uintmax_t old_bytes = existed ? std::filesystem::file_size(old_file.path(), size_error) : 0;
    if (size_error) throw RunTimeError(100, old_file.path());
    const std::uintmax_t old_records = (old_bytes + kCometRecordSize - 1) / kCometRecordSize;

    std::vector<CometRecord> records;
    long skipped = 0;
    long line_number = 0;
    std::string line;
    while (list.ReadLine(line)) {
      StopIfSignalled();
      ++line_number;
      std::variant<CometRecord, std::string> comet = CometFromMpcLine(line);
      if (std::holds_alternative<CometRecord>(comet) &&
          old_records + records.size() >= static_cast<std::uintmax_t>(kMaxCometRecords))
        comet = "no room: an elements file holds " + std::to_string(kMaxCometRecords) + " records at most";
      if (const CometRecord* record = std::get_if<CometRecord>(&comet)) {
        records.push_back(*record);
      } else {
        ++skipped;
        Report(err, "line " + std::to_string(line_number) + ": " + std::get<std::string>(comet));
      }
    }
    list.Close();
    if (records.empty()) {
      Report(err, "orbivex-import: no comet imported from " + source + " (" + std::to_string(skipped) +
                      " lines skipped); " + Untouched(shown, existed));
      return 1;
    }

    // The new version is written beside the old file and takes its place
    // only when complete; a write that fails names the file the user knows.
    try {
      ReplacementFile replacement(existed ? old_file.path() : target, kCometRecordSize);
      std::int32_t next = existed ? replacement.CopyOldRecords(old_file) : 0;
      for (const CometRecord& record : records) {
        StopIfSignalled();
        WriteCometRecord(replacement.file(), next++, record);
      }
      StopIfSignalled();
      old_file.Close();
      replacement.Commit();
    } catch (const RunTimeError& error) {
      if (StopSignal() != 0) throw;
      Report(err, "orbivex-import: " + WriteFailure(error, shown, existed));
      return 1;
    }
    if (const std::uintmax_t partial = old_bytes % kCometRecordSize; partial != 0)
      Report(err, "orbivex-import: " + shown + " ended in a partial record of " + std::to_string(partial) +
                      " bytes; it is kept as record " + std::to_string(old_records - 1) +
                      ", filled with zero bytes, and the comets follow it");
    out << records.size() << " comets imported into " << shown << ", " << skipped << " lines skipped\n";
    return 0;
  } catch (const RunTimeError& error) {
    // A read or write that a stop signal broke off is the stop, not a fault
    // of the disk.
    if (StopSignal() == 0) {
      Report(err, "orbivex-import: " + FileFailure(error));
      return 1;
    }
  } catch (const ImportStopped&) {
    // Reported below, as a broken-off read or write is.
  }
  Report(err, "orbivex-import: stopped; " + Untouched(shown, existed));
  return 1;
}
