// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/import_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <system_error>
#include <unordered_map>
#include <variant>

#include "commands/command_line.h"
#include "commands/data_files.h"
#include "commands/stop_signals.h"
#include "elements/mpc_import.h"
#include "ephemeris/elements_age.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/file_lock.h"
#include "platform/plain_text.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "platform/run_time_error.h"
#include "platform/text_file.h"

namespace {

constexpr char kUsage[] = "Usage: orbivex-import [--magnitudes] FILE [NAME]   (orbivex-import --help explains it)\n";

constexpr char kHelp[] =
    "Usage: orbivex-import [--magnitudes] FILE [NAME]\n"
    "\n"
    "Brings the comets of FILE, a list of comet orbits in the one-line format of\n"
    "the Minor Planet Center (CometEls.txt), into the ORBIVEX elements file\n"
    "NAME.dat in the current directory. NAME has 1 to 8 letters, digits, _ or -,\n"
    "and is Komet when it is not given. The elements file is created when it does\n"
    "not exist. A comet whose designation the file already holds is updated in\n"
    "place: its orbit and epoch become the list's, while its name, its own\n"
    "remarks and its magnitude law stay; the other comets are appended, and the\n"
    "records the list does not hold are kept as they are. So this month's list\n"
    "imported into last month's file refreshes it, and the same list twice\n"
    "changes nothing. With - as FILE the list is read from standard input:\n"
    "  curl -s https://www.minorplanetcenter.net/iau/MPCORB/CometEls.txt |\n"
    "    orbivex-import - Mpc2027\n"
    "\n"
    "A line is imported whole or not at all. A line that cannot be read, a date\n"
    "that the calendar does not have (a perihelion on February 30, an epoch\n"
    "20211345), and a comet whose elements lie outside what ORBIVEX accepts (q\n"
    "of 11 AU or more, e of 1.2 or more, an angle of 0, a perihelion before 1801\n"
    "or after 2399), is skipped and reported on standard error with its line\n"
    "number and why.\n"
    "The angles are taken for equinox 2000; the absolute magnitude becomes M0 and\n"
    "the slope parameter N; the period follows from q and e. The summary says how\n"
    "many comets were updated, added and found unchanged.\n"
    "\n"
    "The elements file is replaced in one step: an import that fails or is\n"
    "interrupted leaves it as it was. Another ORBIVEX program changing it at the\n"
    "same time is waited for, up to 5 seconds.\n"
    "\n"
    "      --magnitudes  the comets updated take the list's M0 and N too (a comet\n"
    "                    that has no magnitude law, M0 and N both 0, always does)\n"
    "  -h, --help        show this help and exit\n"
    "      --version     show the version and exit\n"
    "\n"
    "Exit status: 0 when comets were imported; 1 when FILE could not be read,\n"
    "held no comet that could be imported, or the elements file could not be\n"
    "written or was in use; 2 for a wrong command line.\n";

constexpr CommandOption kMagnitudesOption{"--magnitudes", false};
constexpr std::array<CommandOption, 1> kOptions = {kMagnitudesOption};
constexpr CommandSyntax kSyntax{"orbivex-import", kUsage, kOptions, 2};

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

namespace {

// The records of the elements file as they stand, and what the import does
// to them.
struct ElementsFileRecords {
  std::vector<CometRecordBytes> bytes;
  std::vector<CometRecord> records;
  std::vector<bool> refreshed;  // already matched by a line of the list
  // The first record of each designation (DesignationKey), and the next of
  // the designation after each record: the records of one designation in
  // their order, without a list made for each.
  std::unordered_map<std::string, std::size_t> first_of_designation;
  std::vector<std::size_t> next_of_designation;
};

constexpr std::size_t kNoRecord = std::numeric_limits<std::size_t>::max();

ElementsFileRecords ReadRecords(RecordFile& file) {
  ElementsFileRecords old;
  const std::int32_t count = file.Size();
  old.bytes.resize(static_cast<std::size_t>(count));
  file.Seek(0);
  if (count > 0) file.ReadBlock(old.bytes.front().data(), count);
  for (const CometRecordBytes& bytes : old.bytes) old.records.push_back(DecodeCometRecord(bytes));
  old.refreshed.assign(old.records.size(), false);
  old.first_of_designation.reserve(old.records.size());
  old.next_of_designation.assign(old.records.size(), kNoRecord);
  for (std::size_t n = old.records.size(); n-- > 0;) {
    const auto [first, added] =
        old.first_of_designation.try_emplace(DesignationKey(old.records[n].provisional_designation), n);
    if (!added) {
      old.next_of_designation[n] = first->second;
      first->second = n;
    }
  }
  return old;
}

// The record the list's comet refreshes: of those of its designation that no
// line has refreshed yet, the one whose epoch lies nearest the list's (a
// file may keep a comet's elements of two epochs); the first of them when
// the epochs do not tell.
std::optional<std::size_t> RecordToRefresh(const ElementsFileRecords& old, const CometRecord& listed) {
  const auto first = old.first_of_designation.find(DesignationKey(listed.provisional_designation));
  if (first == old.first_of_designation.end()) return std::nullopt;
  const std::optional<ElementsEpoch> epoch = ReadElementsEpoch(listed.epoch_text);
  std::optional<std::size_t> found;
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t n = first->second; n != kNoRecord; n = old.next_of_designation[n]) {
    if (old.refreshed[n]) continue;
    const std::optional<ElementsEpoch> own = ReadElementsEpoch(old.records[n].epoch_text);
    const double distance = epoch && own ? std::fabs(own->mjd - epoch->mjd) : std::numeric_limits<double>::max();
    if (!found || distance < nearest) {
      found = n;
      nearest = distance;
    }
  }
  return found;
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::vector<std::string> operands;
  bool take_magnitudes = false;
  const auto take = [&](std::string_view option, std::string_view value) {
    if (option.empty())
      operands.emplace_back(value);
    else
      take_magnitudes = true;
    return true;
  };
  if (const std::optional<int> done = ReadCommandLineOrAnswer(kSyntax, arguments, take, kHelp, out, err)) return *done;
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
    // The whole list is read before the elements file is locked, so that a
    // slow pipe holds up no other writer.
    existed = FileNameExists(target);
    std::vector<std::variant<CometRecord, std::string>> listed;
    std::string line;
    while (list.ReadLine(line)) {
      StopIfSignalled();
      listed.push_back(CometFromMpcLine(line));
    }
    list.Close();
    const std::optional<FileLock> lock = LockDataFile(kSyntax, target, shown, existed, err);
    if (!lock) return 1;
    RecordFile old_file(kCometRecordSize);
    existed = old_file.Open(target);
    std::error_code size_error;
    const std::uintmax_t old_bytes = existed ? std::filesystem::file_size(old_file.path(), size_error) : 0;
    if (size_error) throw RunTimeError(100, old_file.path());
    const std::uintmax_t old_records = (old_bytes + kCometRecordSize - 1) / kCometRecordSize;
    ElementsFileRecords old = existed ? ReadRecords(old_file) : ElementsFileRecords{};

    std::vector<CometRecord> added;
    std::size_t updated = 0;
    long imported = 0;
    long unchanged = 0;
    std::size_t skipped = 0;
    long line_number = 0;
    for (std::variant<CometRecord, std::string>& comet : listed) {
      StopIfSignalled();
      ++line_number;
      const CometRecord* record = std::get_if<CometRecord>(&comet);
      const std::optional<std::size_t> refresh = record ? RecordToRefresh(old, *record) : std::nullopt;
      if (record && !refresh && old_records + added.size() >= static_cast<std::uintmax_t>(kMaxCometRecords)) {
        comet = "no room: an elements file holds " + std::to_string(kMaxCometRecords) + " records at most";
        record = nullptr;
      }
      if (!record) {
        ++skipped;
        Report(err, "line " + std::to_string(line_number) + ": " + std::get<std::string>(comet));
        continue;
      }
      ++imported;
      if (!refresh) {
        added.push_back(*record);
        continue;
      }
      old.refreshed[*refresh] = true;
      const CometRecordBytes bytes =
          EncodeCometRecord(RefreshedRecord(old.records[*refresh], *record, take_magnitudes));
      if (bytes == old.bytes[*refresh]) {
        ++unchanged;
      } else {
        old.bytes[*refresh] = bytes;
        ++updated;
      }
    }
    if (imported == 0) {
      Report(err, "orbivex-import: no comet imported from " + source + " (" + Plural(skipped, "line", "lines") +
                      " skipped); " + Untouched(shown, existed));
      return 1;
    }

    // Nothing to change leaves the file as it is, not even written anew.
    // Otherwise the new version is written beside the old file and takes
    // its place only when complete; a write that fails names the file the
    // user knows.
    const bool changes = !added.empty() || updated > 0;
    if (changes) {
      try {
        ReplacementFile replacement(existed ? old_file.path() : target, kCometRecordSize);
        const std::int32_t next = existed ? replacement.CopyOldRecords(old_file) : 0;
        StopIfSignalled();
        // The old records with the updates in one pass, then the new ones.
        if (updated > 0) {
          replacement.file().Seek(0);
          WriteRecords(replacement.file(), old.bytes.size(), [&](std::size_t n) { return old.bytes[n]; });
        }
        StopIfSignalled();
        replacement.file().Seek(next);
        WriteRecords(replacement.file(), added.size(), [&](std::size_t n) { return EncodeCometRecord(added[n]); });
        StopIfSignalled();
        old_file.Close();
        replacement.Commit();
      } catch (const RunTimeError& error) {
        if (StopSignal() != 0) throw;
        Report(err, "orbivex-import: " + WriteFailure(error, shown, existed));
        return 1;
      }
      if (const std::uintmax_t partial = old_bytes % kCometRecordSize; partial != 0 && !added.empty())
        Report(err, "orbivex-import: " + shown + " ended in a partial record of " +
                        Plural(static_cast<std::size_t>(partial), "byte", "bytes") + "; it is kept as record " +
                        std::to_string(old_records - 1) + ", filled with zero bytes, and the comets follow it");
    }
    out << Plural(static_cast<std::size_t>(imported), "comet", "comets") << " imported into " << shown << ": "
        << updated << " updated, " << added.size() << " added, " << unchanged << " unchanged; "
        << Plural(skipped, "line", "lines") << " skipped\n";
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
