// What the commands beside the program share: reading their command lines,
// the values of their options, and, for the two planning commands
// `orbivex-ephemeris` and `orbivex-tonight` and for `orbivex-lightcurve`,
// the elements file and the site they read from the current directory as the
// program itself reads them, and the comet that COMET names.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "astro/horizon.h"
#include "elements/comet_record.h"
#include "ephemeris/request.h"
#include "ephemeris/stepper.h"
#include "ephemeris/twilight.h"
#include "platform/record_file.h"
#include "screen/configuration.h"

struct CommandOption {
  std::string_view name;  // "--step"
  bool takes_value;
};

struct CommandSyntax {
  std::string_view command;  // the program's name, in front of every message
  std::string_view usage;    // shown after a command line that cannot be read
  std::span<const CommandOption> options;
  std::size_t operands;  // how many operands it takes at most
};

// Called for each option in turn with its name and value ("" for a flag),
// and for each operand with an empty name; false when it refuses the value,
// having said why on `err`.
using CommandLineHandler = std::function<bool(std::string_view option, std::string_view value)>;

enum class CommandLineOutcome { kRead, kHelp, kRefused };

// Reads `arguments` from left to right. A value stands in the next argument
// ("--step 2", which may begin with "-": "--lon -13.4") or follows "="
// ("--step=2"). "--help" or "-h" ends the reading at once with kHelp. An
// unknown option, a missing value, a value given to a flag and an operand too
// many are refused here with the usage.
CommandLineOutcome ReadCommandLine(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                   const CommandLineHandler& take, std::ostream& err);

// ReadCommandLine, then the answer that ends the command there: `help` on
// `out` and status 0 for --help, status 2 for a refused command line;
// nothing when the command goes on.
std::optional<int> ReadCommandLineOrAnswer(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                           const CommandLineHandler& take, std::string_view help, std::ostream& out,
                                           std::ostream& err);

// "<command>: " on `err`, for a message of the command's own.
std::ostream& CommandMessage(const CommandSyntax& syntax, std::ostream& err);
// A stored text without the blanks that pad it, in UTF-8 for the world
// outside from the program's code page 437.
std::string Utf8Trimmed(std::string_view text);
// A receiver of the computation's one-line warnings (the solvers, the Moon),
// each a message of its own; to be passed down a call as a TextSink.
inline auto ComputationMessages(const CommandSyntax& syntax, std::ostream& err) {
  return [&syntax, &err](std::string_view text) { CommandMessage(syntax, err) << Utf8Trimmed(text) << "\n"; };
}

// The number an option's value gives, or nothing after saying on `err` that
// the option's value is no number or lies outside `range`.
std::optional<double> RealValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                ClosedRange range, std::ostream& err);
std::optional<std::int32_t> WholeValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                       std::int32_t low, std::int32_t high, std::ostream& err);
// A date written YYYY-MM-DD that the calendar has (not 2025-02-30, nor a day
// of the ten that 1582 October skipped); hour 0.
std::optional<CalendarDate> DateValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                      std::ostream& err);

// The time of calculation of the request screen, written U (0 h UT), E or
// M (the evening or morning limit of astronomical twilight) in either case,
// or HH:MM for a time in UT ('T').
struct TimeOfCalculation {
  char letter;  // 'U', 'E', 'M' or 'T'
  std::int32_t hours, minutes;
};
std::optional<TimeOfCalculation> TimeValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                           std::ostream& err);

// The name of a picture the command draws, as typed: it ends in .svg, so
// that no slip of the keyboard replaces a data file with a picture.
std::optional<std::string> SvgFileValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                        std::ostream& err);

// The system date, at 0 h.
CalendarDate Today();
// The civil date `days` after `date`, at 0 h.
CalendarDate DateAfter(const CalendarDate& date, int days);
// `n` with zeros in front up to `width` digits: "05".
std::string ZeroPadded(std::int64_t n, std::size_t width);
// "2025-03-09".
std::string IsoDate(const CalendarDate& date);
// "2025-03-09 17:52" for an MJD, to the nearest minute.
std::string IsoDateAndTime(double mjd);

// A real for a CSV column: fixed point with `decimals` places, no sign on a
// value that rounds to 0.
std::string CsvNumber(double x, int decimals);

// --- The elements file and the site of the planning commands ----------------

// The options both planning commands take, and their lines of --help.
inline constexpr CommandOption kLatitudeOption{"--lat", true};
inline constexpr CommandOption kLongitudeOption{"--lon", true};
inline constexpr CommandOption kUtCorrectionOption{"--ut-correction", true};
inline constexpr CommandOption kFileOption{"--file", true};
inline constexpr CommandOption kCsvOption{"--csv", false};
extern const std::string_view kPlanningOptionsHelp;
// Its parts for a command that writes a file: the lines of the site's and
// the elements file's options, and the sentence on where they come from.
extern const std::string_view kSiteOptionsHelp;
extern const std::string_view kSiteSourceHelp;

struct PlanningChoices {
  std::optional<double> latitude, longitude, ut_correction;
  std::optional<std::string> file;  // code page 437, without extension
  bool csv = false;
};

// Takes one of the shared options into `choices`: true when taken, false
// when refused (said on `err`), nothing when `option` is none of them.
std::optional<bool> TakePlanningOption(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                       PlanningChoices& choices, std::ostream& err);

struct PlanningData {
  std::vector<CometRecord> comets;
  ObservingSite site;
};

// "Orbivex.cfg" of the current directory read as the program reads it (its
// defaults when there is none), the choices of the command line put over it,
// and every record of the elements file in force. The configuration values
// in force are those of the site, so that what shows the site shows these.
// Nothing when the elements file cannot be read, after saying so on `err`.
// Throws RunTimeError when a file fails after it was opened.
std::optional<PlanningData> LoadPlanningData(const CommandSyntax& syntax, const PlanningChoices& choices,
                                             std::ostream& err);

// The elements file, the observations file, and any other data file named on
// the command line: "NAME.dat" of the current directory, NAME of 1 to 8
// characters without extension. Nothing after saying on `err` that `value`
// is no name of a `what` ("elements file").
std::optional<std::string> DataFileNameValue(const CommandSyntax& syntax, std::string_view option,
                                             std::string_view value, std::string_view what, std::ostream& err);

// `file` opened at `path`; false after saying on `err` that there is no
// `what` of that name here, or that it cannot be read.
bool OpenCommandFile(const CommandSyntax& syntax, RecordFile& file, const std::string& path, std::string_view what,
                     std::ostream& err);

// --- The series of dates -------------------------------------------------------

// The fields of the request screen that orbivex-ephemeris and orbivex-chart
// take as options: --from YYYY-MM-DD, --step DAYS (1 to 999), --count N (1 to
// 365) and --time (TimeValue).
inline constexpr CommandOption kFromOption{"--from", true};
inline constexpr CommandOption kStepOption{"--step", true};
inline constexpr CommandOption kCountOption{"--count", true};
inline constexpr CommandOption kTimeOption{"--time", true};

struct SeriesChoices {
  RequestedSeries series;  // the command's defaults, and what was given
  bool from_given = false;
};

// Takes one of the series' options into `choices`: true when taken, false
// when refused (said on `err`), nothing when `option` is none of them.
std::optional<bool> TakeSeriesOption(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                     SeriesChoices& choices, std::ostream& err);
// The series chosen, from today where --from was not given.
RequestedSeries SeriesFrom(const SeriesChoices& choices);

// The positions of `series` and their rows, computed for `comet` at `site`
// date after date as the program's run computes them; the warnings of the
// computation go to `line_out`.
struct ComputedSeries {
  std::vector<EphemerisPoint> points;
  std::vector<EphemerisRow> rows;
};
ComputedSeries ComputeSeries(const CometRecord& comet, const RequestedSeries& series, const ObservingSite& site,
                             TextSink line_out);

// --- The comet of COMET ---------------------------------------------------------

// What --help says of COMET, a paragraph.
extern const std::string_view kCometOperandHelp;

// The operand COMET in code page 437; nothing after saying on `err` that it
// holds a character no stored name can have.
std::optional<std::string> CometOperand(const CommandSyntax& syntax, std::string_view value, std::ostream& err);

// What a search for a comet compares: the text with letter case aside (for
// the letters of code page 437 that have two) and its blanks gone, so that
// "c/1995 o1" finds the "C/1995O1" the comet search stores.
std::string SearchForm(std::string_view text);
// Whether a name or a designation holds `wanted`, a SearchForm that is not
// empty.
bool NameOrDesignationHolds(std::string_view name, std::string_view designation, std::string_view wanted);

struct FoundComet {
  std::optional<std::size_t> record;
  int status = 0;  // the exit status when there is no record
};

// The record of `comets` that COMET names: the first whose name or
// designation holds its text, or "#N" for record N counted from 0. Nothing
// after saying why on `err`: status 2 for a COMET that names nothing (an
// empty text, a wrong record number), 1 when the elements file in force has
// no such comet.
FoundComet FindComet(const CommandSyntax& syntax, const std::vector<CometRecord>& comets, std::string_view comet,
                     std::ostream& err);
