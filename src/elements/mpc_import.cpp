#include "elements/mpc_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

#include "platform/dos.h"
#include "platform/ending_signals.h"
#include "platform/pascal_text.h"
#include "platform/real48.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "platform/run_time_error.h"
#include "platform/text_file.h"

namespace {

// Columns are counted from 1, as the list's own documentation counts them.
struct Columns {
  std::size_t first, last;
};

struct RealField {
  Columns at;
  const char* what;
  OpenRange range;
};

struct WholeField {
  Columns at;
  const char* what;
  WholeRange range;
};

constexpr WholeField kYear{{15, 18}, "perihelion year", kPerihelionYearRange};
constexpr WholeField kMonth{{20, 21}, "perihelion month", kPerihelionMonthRange};
constexpr RealField kDay{{23, 29}, "perihelion day", kPerihelionDayRange};
constexpr RealField kDistance{{31, 39}, "perihelion distance", kPerihelionDistanceRange};
constexpr RealField kEccentricity{{42, 49}, "eccentricity", kEccentricityRange};
constexpr RealField kArgPerihelion{{52, 59}, "argument of perihelion", kAngleRange};
constexpr RealField kNode{{62, 69}, "longitude of the ascending node", kAngleRange};
constexpr RealField kInclination{{72, 79}, "inclination", kAngleRange};
constexpr Columns kEpoch{82, 89};
// The list gives each comet's total magnitude as m = H + 5 log delta + 2.5 G log r,
// with H the "absolute magnitude" and G the "slope parameter" (the circulars
// print the same law as M1 and K1 = 2.5 G). That is this program's law with
// M0 = H and N = G, so both are taken as they stand.
constexpr RealField kAbsoluteMagnitude{{92, 95}, "absolute magnitude", kMagnitudeM0Range};
constexpr RealField kSlope{{97, 100}, "slope parameter", kMagnitudeNRange};
constexpr Columns kDesignationAndName{103, 158};
// Documented as columns 160-168, but references such as "MPEC 2026-TI5" run on.
constexpr Columns kReference{160, 180};

constexpr std::size_t kDesignationCapacity = 12;
constexpr double kEquinox = 2000;

constexpr char kUsage[] = "Usage: orbivex-import FILE [NAME]   (orbivex-import --help explains it)\n";

constexpr char kHelp[] =
    "Usage: orbivex-import FILE [NAME]\n"
    "\n"
    "Appends the comets of FILE, a list of comet orbits in the one-line format of\n"
    "the Minor Planet Center (CometEls.txt), to the ORBIVEX elements file NAME.dat\n"
    "in the current directory. NAME has 1 to 8 letters, digits, _ or -, and is\n"
    "Komet when it is not given. The elements file is created when it does not\n"
    "exist; the records already in it are kept as they are.\n"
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
    "Exit status: 0 when comets were imported; 1 when FILE could not be read,\n"
    "held no comet that could be imported, or the elements file could not be\n"
    "written; 2 for a wrong command line.\n";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).append(1, '"');
  return quoted;
}

std::string ColumnsText(Columns at) { return "columns " + std::to_string(at.first) + "-" + std::to_string(at.last); }

std::string BoundText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Reads the fields of one line; the first fault found is the line's reason.
class LineFields {
 public:
  explicit LineFields(std::string_view line) : line_(line) {}

  // Columns beyond the end of the line read as blank.
  std::string_view Text(Columns at) const {
    if (at.first > line_.size()) return {};
    return Trimmed(line_.substr(at.first - 1, at.last - at.first + 1));
  }

  double Real(const RealField& field) {
    const std::optional<double> value = ParsedReal(field.what, field.at);
    if (value && !(*value > field.range.low && *value < field.range.high))
      Refuse(std::string(field.what) + " " + std::string(Text(field.at)) + " is out of range (greater than " +
             BoundText(field.range.low) + " and less than " + BoundText(field.range.high) + ")");
    return value.value_or(0);
  }

  std::int16_t Whole(const WholeField& field) {
    const std::string_view text = Text(field.at);
    const std::optional<std::int32_t> value = ParseInt(text);
    if (!value) {
      NotANumber(field.what, field.at);
      return 0;
    }
    if (*value < field.range.first || *value > field.range.last) {
      Refuse(std::string(field.what) + " " + std::string(text) + " is out of range (" +
             std::to_string(field.range.first) + " to " + std::to_string(field.range.last) + ")");
      return 0;
    }
    return static_cast<std::int16_t>(*value);
  }

  void Refuse(std::string reason) {
    if (reason_.empty()) reason_ = std::move(reason);
  }
  const std::string& reason() const { return reason_; }

 private:
  std::optional<double> ParsedReal(const char* what, Columns at) {
    const std::optional<double> value = ParseReal(Text(at));
    if (!value) NotANumber(what, at);
    return value;
  }

  void NotANumber(const char* what, Columns at) {
    const std::string_view text = Text(at);
    Refuse(std::string(what) + " (" + ColumnsText(at) + ") " +
           (text.empty() ? "is missing" : "is not a number: " + Quoted(text)));
  }

  std::string_view line_;
  std::string reason_;
};

struct DesignationAndName {
  std::string_view designation, name;
};

DesignationAndName SplitDesignation(std::string_view text) {
  // "C/2023 A3 (Tsuchinshan-ATLAS)": the name stands in brackets.
  const std::size_t bracket = text.find(" (");
  if (bracket != std::string_view::npos && text.back() == ')')
    return {Trimmed(text.substr(0, bracket)), Trimmed(text.substr(bracket + 2, text.size() - bracket - 3))};
  // "12P/Pons-Brooks", "73P-BT/Schwassmann-Wachmann": a numbered comet's name follows the slash.
  const std::size_t slash = text.find('/');
  if (slash != std::string_view::npos && IsDigit(text.front())) return {text.substr(0, slash), text.substr(slash + 1)};
  // "P/2026 N2": a comet that has no name yet.
  return {text, {}};
}

// "20261112" as "2026-11-12"; nothing when the text is not eight digits.
std::optional<std::string> EpochText(std::string_view digits) {
  if (digits.size() != 8 || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  return std::string(digits.substr(0, 4)) + "-" + std::string(digits.substr(4, 2)) + "-" +
         std::string(digits.substr(6, 2));
}

// Kepler's third law in years and AU. Open orbits have no period, and one
// beyond what the field holds is stored as none.
double PeriodYears(double q, double e) {
  if (e >= 1) return 0;
  const double period = std::pow(q / (1 - e), 1.5);
  return period > kMaxPeriodYears ? 0 : Real48Round(period);
}

bool IsElementsFileName(std::string_view name) {
  return !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), [](char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
  });
}

// Bytes of the list or of the command line as a terminal may safely show
// them: a control byte, a byte outside ASCII and the backslash itself are
// written as escapes, so a damaged list cannot send the terminal commands.
std::string Escaped(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      shown += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHexDigits[byte >> 4];
      shown += kHexDigits[byte & 0xf];
    }
  }
  return shown;
}

void Report(std::ostream& err, std::string_view message) { err << Escaped(message) << "\n"; }

volatile std::sig_atomic_t stop_signal = 0;

void NoteStopSignal(int signal_number) { stop_signal = signal_number; }

// Thrown between two records once a stop signal has come; unwinding erases
// the scratch file of the new version.
struct ImportStopped {};

void StopIfSignalled() {
  if (stop_signal != 0) throw ImportStopped{};
}

}  // namespace

std::variant<CometRecord, std::string> CometFromMpcLine(std::string_view line) {
  if (Trimmed(line).empty()) return std::string("blank line");
  LineFields fields(line);
  CometRecord record;
  record.perihelion_year = fields.Whole(kYear);
  record.perihelion_month = fields.Whole(kMonth);
  record.perihelion_day = fields.Real(kDay);
  record.perihelion_distance = fields.Real(kDistance);
  record.eccentricity = fields.Real(kEccentricity);
  record.arg_perihelion = fields.Real(kArgPerihelion);
  record.ascending_node = fields.Real(kNode);
  record.inclination = fields.Real(kInclination);
  const std::string_view epoch = fields.Text(kEpoch);
  const std::optional<std::string> epoch_text = EpochText(epoch);
  if (!epoch.empty() && !epoch_text)
    fields.Refuse("epoch (" + ColumnsText(kEpoch) + ") is not a date: " + Quoted(epoch));
  // A magnitude law with either parameter missing is no law: both stay 0, and
  // a remark says so.
  const bool no_magnitude = fields.Text(kAbsoluteMagnitude.at).empty() || fields.Text(kSlope.at).empty();
  if (!no_magnitude) {
    record.magnitude_m0 = fields.Real(kAbsoluteMagnitude);
    record.magnitude_n = fields.Real(kSlope);
  }

  const DesignationAndName parts = SplitDesignation(fields.Text(kDesignationAndName));
  if (parts.designation.empty())
    fields.Refuse("no designation and name in " + ColumnsText(kDesignationAndName));
  else if (parts.designation.size() > kDesignationCapacity)
    fields.Refuse("designation " + Quoted(parts.designation) + " is longer than " +
                  std::to_string(kDesignationCapacity) + " characters");
  if (!fields.reason().empty()) return fields.reason();

  record.comet_name = PadCometName(parts.name.empty() ? parts.designation : parts.name);
  record.provisional_designation = PadDesignation(parts.designation);
  record.discovery_date = PadDateText("");
  record.epoch_text = PadDateText(epoch_text.value_or(""));
  record.equinox = kEquinox;
  record.period_years = PeriodYears(record.perihelion_distance, record.eccentricity);
  record.remarks[0] = epoch_text ? "MPC elements, epoch " + *epoch_text : "MPC elements, no epoch (unperturbed)";
  const std::string_view reference = fields.Text(kReference);
  if (!reference.empty()) record.remarks[1] = "Reference: " + std::string(reference);
  if (no_magnitude) record.remarks[2] = "No magnitude parameters: M0, N set to 0";
  return record;
}

int ImportMpcComets(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    out << kHelp;
    return 0;
  }
  if (arguments.empty() || arguments.size() > 2 || arguments[0].starts_with('-')) {
    err << kUsage;
    return 2;
  }
  const std::string& source = arguments[0];
  const std::string name = arguments.size() == 2 ? arguments[1] : "Komet";
  if (!IsElementsFileName(name)) {
    Report(err, "orbivex-import: NAME must have 1 to 8 letters, digits, _ or -, and no extension: " + name);
    return 2;
  }
  const std::string target = ElementsFilePath("", name);
  // The name as it stands in the directory, whatever the case asked for.
  const std::string shown = ResolveFileName(target);
  bool existed = false;
  const auto untouched = [&] { return shown + (existed ? " is left as it was" : " is not created"); };
  try {
    TextFile list;
    if (!list.OpenRead(source)) {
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
                      " lines skipped); " + untouched());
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
      if (stop_signal != 0) throw;
      Report(err, "Runtime error " + std::to_string(error.code) + ": " + shown);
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
    if (stop_signal == 0) {
      Report(err, error.what());
      return 1;
    }
  } catch (const ImportStopped&) {
    // Reported below, as a broken-off read or write is.
  }
  Report(err, "orbivex-import: stopped; " + untouched());
  return 1;
}

void StopImportOnSignals() {
  KeepOwnEndingSignals();
  // Without SA_RESTART, so that a read waiting on a pipe breaks off as well.
  struct sigaction stop {};
  stop.sa_handler = NoteStopSignal;
  sigemptyset(&stop.sa_mask);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal_number, &stop, nullptr);
}

int ImportStopSignal() { return stop_signal; }
