// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/icq_command.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <tuple>
#include <unordered_map>
#include <variant>

#include "analysis/light_curve.h"
#include "astro/calendar_text.h"
#include "commands/comet_operand.h"
#include "commands/data_files.h"
#include "commands/option_values.h"
#include "commands/planning.h"
#include "elements/comet_record.h"
#include "elements/name_search.h"
#include "observations/observation_merge.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"
#include "platform/record_file.h"
#include "platform/text_file.h"
#include "screen/state.h"
#include "shell/config.h"
#include "tools/icq.h"
#include "tools/icq_reader.h"

namespace {

// Carries observations between ICQ lines and the observations file, in the direction that --import
// decides. RunIcqCommand checks the options, loads the configuration and lets the options override
// its file names; these stand in program-wide variables that both directions read. Importing turns
// the whole input into records, names their comets from the elements file, and only then locks the
// observations file and merges. Giving out filters the records by comet and date, sorts them and
// writes one line for each. The line that a record gives out also serves as its identity, which is
// how an import knows what the file holds already.
constexpr char kUsage[] =
    "Usage: orbivex-icq --import FILE [OPTION]...   or   orbivex-icq [OPTION]...\n"
    "(orbivex-icq --help explains it)\n";

// The limits quoted here (32767 records, years 1000 to 2999, magnitudes -15 to 30) are plain text
// and do not follow the code. The last two stand again in the closing message of ReadIcqLines.
constexpr std::string_view kHelp =
    "Usage: orbivex-icq --import FILE [--observations NAME] [--file NAME]\n"
    "       orbivex-icq [--observations NAME] [--comet TEXT] [--file NAME]\n"
    "                   [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--template]\n"
    "\n"
    "Brings observations kept as the 80-column lines of the International Comet\n"
    "Quarterly (ICQ), as the ICQ and the COBS archive hand them out, into the\n"
    "ORBIVEX observations file, and gives the observations of the file out as\n"
    "such lines, for the ICQ or COBS by mail or upload.\n"
    "\n"
    "      --import FILE         read the ICQ lines of FILE (- for standard input)\n"
    "                            into the observations file\n"
    "      --observations NAME   the observations file NAME.dat (1 to 8\n"
    "                            characters, no extension)\n"
    "      --file NAME           the elements file NAME.dat (1 to 8 characters,\n"
    "                            no extension): the names of imported comets,\n"
    "                            the record of --comet #N\n"
    "      --comet TEXT          only the observations whose comet name or\n"
    "                            designation holds TEXT (letter case and blanks\n"
    "                            do not matter), or with #N those that carry the\n"
    "                            name or the designation of elements record N,\n"
    "                            as orbivex-lightcurve chooses them\n"
    "      --from YYYY-MM-DD     only the observations of that UT date or later\n"
    "      --to YYYY-MM-DD       only the observations of that UT date or earlier\n"
    "      --template            the template line that names the columns first\n"
    "  -h, --help                show this help and exit\n"
    "      --version             show the version and exit\n"
    "\n"
    "The files are those of Orbivex.cfg in the current directory, as ORBIVEX\n"
    "itself uses them (without that file: Vds.dat and Komet.dat); the options take\n"
    "their place for this command only.\n"
    "\n"
    "Importing: every observation line becomes a record, placed by its date among\n"
    "the records of the file, which runs from the newest to the oldest; the file\n"
    "is created when it does not exist. A line is there already when the file\n"
    "holds a record whose ICQ line, as it is given out, is the same in all 80\n"
    "columns; it is not added again, so an archive or lines given out before add\n"
    "nothing the second time, and two lines that differ in any column are two\n"
    "observations. The comet gets its name from the elements file when a record\n"
    "of its designation is there, else the designation stands for it. The\n"
    "columns that no field of the record holds or places (the decimals of a day\n"
    "of .00 or with three of them, the notes in 26 and 55, a tail's mark in 58\n"
    "before a number that leaves 59 free, the unit in 64 and 69-75) stand in the\n"
    "fourth remark line, as \"ICQ 23[00] 26[&] 64[m] 69-75[ICQ 22*]\", and come\n"
    "back in the ICQ line while that line keeps its form. Lines of 130 columns or\n"
    "more (the CCD extension) are read for their first 80. A line that is no\n"
    "observation (a blank line, the template line, text), whose date cannot be\n"
    "read, whose year is outside 1000 to 2999, whose magnitude columns hold no\n"
    "magnitude or one outside -15 to 30, or whose text the record cannot hold, is\n"
    "skipped and named on standard error with its number; so is a line taken in\n"
    "that will not come back the same. The new version of the file is written\n"
    "beside it and takes its place in one step, and only when it holds no more\n"
    "than 32767 records; an input of more different observations than that is\n"
    "refused at the first one past them.\n"
    "\n"
    "Giving out: the chosen observations, oldest first, each as the line that\n"
    "Tools > \" Convert Obs. (ICQ) \" writes, with the same CR LF line ends.\n"
    "\n"
    "Examples:\n"
    "  orbivex-icq --import HaleBopp.icq\n"
    "  orbivex-icq --comet \"C/2023 A3\" --from 2024-10-01 --to 2024-10-31 > oct.icq\n"
    "\n"
    "Exit status: 0 when the observations were imported or given out, 1 when the\n"
    "input holds no observation line or more than a file can hold, no observation\n"
    "is chosen, or a file could not be read or written (nothing is then written),\n"
    "2 for a wrong command line.\n";

constexpr CommandOption kImportOption{"--import", true};
constexpr CommandOption kCometOption{"--comet", true};
constexpr CommandOption kTemplateOption{"--template", false};
constexpr std::array<CommandOption, 7> kOptions = {
    {kImportOption, kObservationsOption, kFileOption, kCometOption, kFromOption, kToOption, kTemplateOption}};
// The 0 allows no operands: the input and both data files are named by options alone.
constexpr CommandSyntax kSyntax{"orbivex-icq", kUsage, kOptions, 0};

// An empty optional means that the option was not given. Whether `import` is set chooses the
// direction of the whole command, and the two file names replace those of the configuration only
// when set.
struct Options {
  std::optional<std::string> import;  // as typed
  std::optional<std::string> observations, elements;
  std::optional<std::string> comet;  // code page 437
  std::optional<CalendarDate> from, to;
  bool template_line = false;
};

// Stores one option's value; false means that it was refused. The last branch takes whatever the
// others did not name, which is --template as long as each other entry of kOptions has a branch of
// its own. A new option without one would switch the template line on.
bool TakeOption(std::string_view option, std::string_view value, Options& options, std::ostream& err) {
  if (option == kImportOption.name) {
    options.import = std::string(value);
  } else if (option == kObservationsOption.name) {
    options.observations = DataFileNameValue(kSyntax, option, value, "observations file", err);
    return options.observations.has_value();
  } else if (option == kFileOption.name) {
    options.elements = DataFileNameValue(kSyntax, option, value, "elements file", err);
    return options.elements.has_value();
  } else if (option == kCometOption.name) {
    options.comet = CometOperand(kSyntax, value, err);
    if (!options.comet) return false;
    // The search ignores blanks, so a text of blanks alone comes down to nothing, and an empty
    // text would be found in any name. It is refused here rather than choosing the whole file.
    if (SearchForm(*options.comet).empty()) {
      CommandMessage(kSyntax, err) << "--comet: the text to look for is empty\n" << kUsage;
      return false;
    }
  } else if (option == kFromOption.name || option == kToOption.name) {
    // Both dates share one branch; the reference picks the field that the parsed date goes to.
    std::optional<CalendarDate>& date = option == kFromOption.name ? options.from : options.to;
    date = DateValue(kSyntax, option, value, err);
    return date.has_value();
  } else {
    options.template_line = true;
  }
  return true;
}

// --- Importing -------------------------------------------------------------------

// The names of the elements file by designation, blanks and letter case
// aside; the first record of a designation gives it.
struct ElementNames {
  // The spellings of the elements file, trimmed but with their case and inner blanks, since they
  // are copied into the imported records. Only the map's key is in search form.
  struct Comet {
    std::string name, designation;
  };
  std::unordered_map<std::string, Comet> by_designation;

  // Gives a pointer into the map, or null when the designation is unknown. The pointer holds as
  // long as the map is not changed, which is the case once ReadElementNames has returned it.
  const Comet* Find(std::string_view designation) const {
    if (by_designation.empty()) return nullptr;
    const auto at = by_designation.find(SearchForm(designation));
    return at == by_designation.end() ? nullptr : &at->second;
  }
};

// Tells two cases apart: nothing means a failure already reported, which ends the import, while an
// empty map means that there is simply no elements file and the import goes on. `named` is true
// when --file was given.
std::optional<ElementNames> ReadElementNames(bool named, std::ostream& err) {
  ElementNames names;
  const std::string path = ElementsFilePath("", ElementsFileName);
  RecordFile file(kCometRecordSize);
  if (!file.Open(path)) {
    // Without the file of the configuration the designations stand for the
    // names; a file named on the command line must be there.
    if (named || FileNameExists(path)) {
      // Called for its message: the file could not be opened just before, and this second attempt
      // reports it. Its result does not matter, as the function gives up either way.
      OpenCommandFile(kSyntax, file, path, "elements file", err);
      return std::nullopt;
    }
    return names;
  }
  for (const CometRecord& comet : ReadEveryRecord(file, DecodeCometRecord)) {
    const std::string_view designation = Trimmed(comet.provisional_designation);
    // Records without a designation are left out, as they would all share the empty key.
    // try_emplace keeps the entry that is there, so the first record of a designation wins.
    if (!designation.empty())
      names.by_designation.try_emplace(SearchForm(designation), std::string(Trimmed(comet.comet_name)),
                                       std::string(designation));
  }
  return names;
}

// An ICQ line's blank columns 1-3 stand for "C/" and for the rarer kinds
// of orbit alike; the elements file says which one the comet is.
void NameFromElements(ObservationRecord& o, const ElementNames& names) {
  // This view looks into the field that is overwritten further down, so it must not be used after
  // that assignment.
  const std::string_view designation = Trimmed(o.provisional_designation);
  const ElementNames::Comet* comet = names.Find(designation);
  for (const char kind : {'D', 'X', 'I', 'A'}) {
    if (comet != nullptr || names.by_designation.empty() || !designation.starts_with("C/")) break;
    comet = names.Find(kind + std::string(designation.substr(1)));
  }
  // An unknown comet keeps the designation and the name that the line gave it.
  if (comet == nullptr) return;
  // The text is padded to the field's 12 characters, and the name to its 32. An elements record
  // without a name still corrects the designation but leaves the name as it was.
  o.provisional_designation = PadRight(comet->designation, 12);
  if (!comet->name.empty()) o.comet_name = PadRight(comet->name, 32);
}

// "column 26", "columns 42-43, 49-54": where `line` as it came, filled
// with blanks, differs from `back`, the line given out.
std::string DifferingColumns(std::string_view back, std::string_view line) {
  // The line is laid over 80 blanks, so a short one compares as if filled up and a long one is
  // cut. `back` must be no longer than this array, because its indexes are used for both.
  std::array<char, kIcqLineLength> came;
  came.fill(' ');
  std::copy_n(line.begin(), std::min(line.size(), came.size()), came.begin());
  const auto differs = [&](std::size_t i) { return back[i] != came[i]; };
  // Built by appending, which g++ 12 -O3 does not take for an overlapping copy.
  std::string columns;
  bool several = false;
  // Each turn handles one run of differing columns. With indexes 41, 42 and 48 to 53 differing,
  // the first run starts at 41 and `last` moves on to 42, which appends "42-43" counted from 1;
  // the second appends ", 49-54".
  for (std::size_t i = 0; i < back.size(); ++i) {
    if (!differs(i)) continue;
    std::size_t last = i;
    while (last + 1 < back.size() && differs(last + 1)) ++last;
    // Evaluated before the run is appended: text already there means a second run, and last > i a
    // run of several columns. Either calls for the plural.
    several = several || !columns.empty() || last > i;
    if (!columns.empty()) columns += ", ";
    columns += std::to_string(i + 1);
    if (last > i) {
      columns += '-';
      columns += std::to_string(last + 1);
    }
    // Goes on behind the run; otherwise its remaining columns would be listed again.
    i = last;
  }
  // Without any difference this would be a bare "column ", so the function is called only after
  // ComesBackAsItCame has said no.
  return (several ? "columns " : "column ") + columns;
}

// Whether `back`, a line given out, is `line` as it came: its first 80
// columns, a shorter line filled with blanks.
bool ComesBackAsItCame(std::string_view back, std::string_view line) {
  // After the cut, a line of 75 columns must match the first 75 of `back`, and the other five must
  // be blank. For a full line the search for a non-blank starts at the end of `back` and finds
  // nothing, which counts as equal.
  line = line.substr(0, std::min(line.size(), kIcqLineLength));
  return back.starts_with(line) && back.find_first_not_of(' ', line.size()) == std::string_view::npos;
}

// What one pass over the input yields. When `too_many` is set, the counts cover only the lines up
// to that one, and the observations must not be merged.
struct ReadLines {
  ArrivingObservations observations;
  long skipped = 0;
  std::size_t implausible = 0;  // of those skipped
  // The number of the line with which the observations became more than a
  // file can hold, which no merge can then bring down; the reading ends
  // there.
  std::optional<long> too_many;
};

ReadLines ReadIcqLines(TextFile& source, const ElementNames& names, std::ostream& err) {
  ReadLines read;
  // One more than the file's limit is enough, because the reading stops as soon as that many
  // observations are held.
  read.observations.Reserve(static_cast<std::size_t>(kMaxObservationRecords) + 1, kIcqLineLength);
  std::string line, back;
  // The number is raised in the loop's header, so skipped lines count too and the messages give
  // the line's place in the input.
  for (long number = 1; source.ReadLine(line); ++number) {
    std::variant<ObservationRecord, IcqLineSkipped> observation = ObservationFromIcqLine(line);
    const auto where = [number] { return "line " + std::to_string(number) + ": "; };
    if (const IcqLineSkipped* skipped = std::get_if<IcqLineSkipped>(&observation)) {
      ++read.skipped;
      if (skipped->implausible) ++read.implausible;
      CommandMessage(kSyntax, err) << TerminalSafe(where() + skipped->reason) << "\n";
      continue;
    }
    ObservationRecord& o = std::get<ObservationRecord>(observation);
    // Must come before the line is written back: the elements file may change the designation, and
    // the identity has to be that of the record as it will be stored.
    NameFromElements(o, names);
    // The line given out again is the observation's identity as well.
    WriteIcqLine(o, back);
    if (!ComesBackAsItCame(back, line))
      CommandMessage(kSyntax, err) << where() + "imported, but given out again its ICQ line differs in " +
                                          DifferingColumns(back, line) + "\n";
    read.observations.Add(o, back);
    // The records held are counted, not the lines read, since a line repeated in the input is not
    // a further observation.
    if (read.observations.records().size() > static_cast<std::size_t>(kMaxObservationRecords)) {
      read.too_many = number;
      break;
    }
  }
  if (read.implausible > 0)
    CommandMessage(kSyntax, err) << Plural(read.implausible, "line", "lines")
                                 << " skipped for a year outside 1000 to 2999 or a magnitude outside -15 to 30\n";
  return read;
}

int Import(const Options& options, std::ostream& out, std::ostream& err) {
  // Read before the input is opened, so that a wrong --file ends the command without taking
  // anything from standard input.
  const std::optional<ElementNames> names = ReadElementNames(options.elements.has_value(), err);
  if (!names) return 1;
  const std::string path = ObservationsFilePath("", ObservationsFileName);
  // This spelling, converted from code page 437, is for the messages only; files are opened by
  // `path`.
  const std::string shown = Cp437ToUtf8(ResolveFileName(path));
  const bool existed = FileNameExists(path);
  // The input as the messages name it.
  const bool piped = *options.import == "-";
  const std::string source = piped ? "standard input" : *options.import;

  TextFile input;
  if (!(piped ? input.OpenStandardInput() : input.OpenRead(source))) {
    CommandMessage(kSyntax, err) << TerminalSafe("cannot read " + source) << "\n";
    return 1;
  }
  // The whole input is read before the lock is taken, so a slow pipe does not hold up another
  // program that wants the file.
  const ReadLines read = ReadIcqLines(input, *names, err);
  if (read.too_many) {
    CommandMessage(kSyntax, err) << TerminalSafe(source) << " holds more observations than the "
                                 << kMaxObservationRecords << " records an observations file can hold: line "
                                 << *read.too_many << " is the " << kMaxObservationRecords + 1 << "th; "
                                 << Untouched(shown, existed) << "\n";
    return 1;
  }
  // An empty input ends here as well, with no lines skipped.
  if (read.observations.records().empty()) {
    CommandMessage(kSyntax, err) << TerminalSafe("no observation line in " + source + " (" +
                                                 Plural(read.skipped, "line", "lines") + " skipped); " +
                                                 Untouched(shown, existed))
                                 << "\n";
    return 1;
  }
  // The lock lives until the function returns and so covers the reading of the old records, the
  // merge and the writing of the new version.
  const std::optional<FileLock> lock = LockDataFile(kSyntax, path, shown, existed, err);
  if (!lock) return 1;
  // IcqLine is handed over so that the records already in the file get their identity in the same
  // form as the arriving ones, which carry the line made in ReadIcqLines. If the two forms
  // differed, known observations would be added again.
  const ObservationImport import = ImportObservations(path, read.observations, IcqLine);
  switch (import.outcome) {
    case ObservationImport::Outcome::kWritten:
    // Finding nothing new is a success: importing the same archive twice ends with status 0 and no
    // observation added.
    case ObservationImport::Outcome::kNothingNew:
      out << Plural(import.added, "observation", "observations") << " added to " << shown << ", " << import.already
          << " already there, " << Plural(read.skipped, "line", "lines") << " skipped\n";
      return 0;
    case ObservationImport::Outcome::kTooMany:
      CommandMessage(kSyntax, err) << shown << " would hold " << import.records << " records, more than the "
                                   << kMaxObservationRecords << " an observations file can hold; "
                                   << Untouched(shown, existed) << "\n";
      break;
    case ObservationImport::Outcome::kCannotRead:
      CommandMessage(kSyntax, err) << (import.failure ? TerminalSafe(FileFailure(*import.failure))
                                                      : "cannot read the observations file " + shown + " here")
                                   << "\n";
      break;
    case ObservationImport::Outcome::kCannotWrite:
      CommandMessage(kSyntax, err) << TerminalSafe(WriteFailure(*import.failure, shown, existed)) << "\n";
      break;
  }
  return 1;
}

// --- Giving out ------------------------------------------------------------------

bool OnOrAfter(const ObservationRecord& o, const CalendarDate& date) {
  // Tuples compare year first, then month, then day, so 2024-11-01 comes after 2024-10-31 although
  // its day is smaller.
  return std::tuple(o.obs_year, o.obs_month, o.obs_day) >= std::tuple(date.year, date.month, date.day);
}

// The observations --comet chooses, as orbivex-lightcurve chooses them; a
// record number needs the elements file. Nothing when --comet names no
// comet, with the exit status.
struct Choice {
  std::optional<ObservationChoice> comet;
  int status = 0;
};
Choice ChooseComet(const Options& options, std::ostream& err) {
  if (!options.comet) return {};
  // A plain text is matched without the elements file, so that file need not exist; the blank
  // record only fills the argument.
  if (!options.comet->starts_with('#')) return {ObservationsOfComet(*options.comet, CometRecord{})};
  RecordFile file(kCometRecordSize);
  if (!OpenCommandFile(kSyntax, file, ElementsFilePath("", ElementsFileName), "elements file", err)) return {{}, 1};
  const std::vector<CometRecord> comets = ReadEveryRecord(file, DecodeCometRecord);
  const FoundComet found = FindComet(kSyntax, comets, *options.comet, err);
  if (!found.record) return {{}, found.status};
  return {ObservationsOfComet(*options.comet, comets[*found.record])};
}

int GiveOut(const Options& options, std::ostream& out, std::ostream& err) {
  const Choice choice = ChooseComet(options, err);
  if (options.comet && !choice.comet) return choice.status;
  RecordFile file(kObservationRecordSize);
  const std::string path = ObservationsFilePath("", ObservationsFileName);
  if (!OpenCommandFile(kSyntax, file, path, "observations file", err)) return 1;
  std::vector<ObservationRecord> chosen;
  for (const ObservationRecord& o : ReadEveryRecord(file, DecodeObservationRecord)) {
    // A record must pass each of the filters that were given; one that was not given lets
    // everything through.
    if (choice.comet && !choice.comet->Holds(o)) continue;
    if (options.from && !OnOrAfter(o, *options.from)) continue;
    // The upper limit is tested against the day after: with --to 2024-10-31 the records from
    // 2024-11-01 on are dropped, and the last day is kept whole.
    if (options.to && OnOrAfter(o, DateAfter(*options.to, 1))) continue;
    chosen.push_back(o);
  }
  // Checked before anything is written, so a failed choice leaves `out` empty, without even the
  // template line.
  if (chosen.empty()) {
    CommandMessage(kSyntax, err) << "no observation" << (choice.comet ? " of " + choice.comet->shown : "") << " in "
                                 << Cp437ToUtf8(ResolveFileName(path))
                                 << (options.from ? " from " + IsoDate(*options.from) : "")
                                 << (options.to ? " to " + IsoDate(*options.to) : "") << "\n";
    return 1;
  }
  // Oldest first; of one time, as they were entered.
  std::reverse(chosen.begin(), chosen.end());
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const ObservationRecord& a, const ObservationRecord& b) { return ObservedLater(b, a); });
  if (options.template_line) out << kIcqTemplateLine << "\r\n";
  for (const ObservationRecord& o : chosen) out << IcqLine(o) << "\r\n";
  return 0;
}

}  // namespace

int RunIcqCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Options options;
  const auto take = [&](std::string_view option, std::string_view value) {
    return TakeOption(option, value, options, err);
  };
  if (const std::optional<int> done = ReadCommandLineOrAnswer(kSyntax, arguments, take, kHelp, out, err)) return *done;
  // --observations and --file are missing from this test because they mean something in both
  // directions.
  if (options.import && (options.comet || options.from || options.to || options.template_line)) {
    CommandMessage(kSyntax, err) << "--comet, --from, --to and --template choose what is given out, not what "
                                    "--import reads\n"
                                 << kUsage;
    return 2;
  }
  // Dates written as YYYY-MM-DD sort as text in the order of the calendar. Equal dates pass and
  // choose a single day.
  if (options.from && options.to && IsoDate(*options.from) > IsoDate(*options.to)) {
    CommandMessage(kSyntax, err) << "--from " << IsoDate(*options.from) << " is after --to " << IsoDate(*options.to)
                                 << "\n";
    return 2;
  }
  // The commands name every file relative to the directory they run in.
  DataDirectory.clear();
  // Has to come before the two assignments below: the configuration sets the same variables and
  // would otherwise undo the names given on the command line.
  LoadConfiguration();
  if (options.observations) ObservationsFileName = *options.observations;
  if (options.elements) ElementsFileName = *options.elements;
  return options.import ? Import(options, out, err) : GiveOut(options, out, err);
}
