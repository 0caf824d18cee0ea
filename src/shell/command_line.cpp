#include "shell/command_line.h"

#include <array>
#include <charconv>
#include <cmath>
#include <ostream>

#include "ephemeris/request.h"
#include "ephemeris/state.h"
#include "ephemeris/stepper.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "screen/state.h"
#include "shell/config.h"

namespace {

const CommandOption* FindOption(const CommandSyntax& syntax, std::string_view name) {
  for (const CommandOption& option : syntax.options)
    if (option.name == name) return &option;
  return nullptr;
}

std::string NumberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool IsDigits(std::string_view text) {
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

}  // namespace

CommandLineOutcome ReadCommandLine(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                   const CommandLineHandler& take, std::ostream& err) {
  std::size_t operands = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") return CommandLineOutcome::kHelp;
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const CommandOption* option = FindOption(syntax, name);
    if (option == nullptr) {
      if (argument.starts_with('-'))
        CommandMessage(syntax, err) << "unknown option " << name << "\n" << syntax.usage;
      else if (++operands > syntax.operands)
        CommandMessage(syntax, err) << "unexpected argument " << argument << "\n" << syntax.usage;
      else if (take({}, argument))
        continue;
      return CommandLineOutcome::kRefused;
    }
    std::string_view value;
    if (!option->takes_value) {
      if (equals != std::string_view::npos) {
        CommandMessage(syntax, err) << name << " takes no value\n" << syntax.usage;
        return CommandLineOutcome::kRefused;
      }
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      CommandMessage(syntax, err) << name << " needs a value\n" << syntax.usage;
      return CommandLineOutcome::kRefused;
    }
    if (!take(name, value)) return CommandLineOutcome::kRefused;
  }
  return CommandLineOutcome::kRead;
}

std::optional<int> ReadCommandLineOrAnswer(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                           const CommandLineHandler& take, std::string_view help, std::ostream& out,
                                           std::ostream& err) {
  switch (ReadCommandLine(syntax, arguments, take, err)) {
    case CommandLineOutcome::kRead:
      return std::nullopt;
    case CommandLineOutcome::kHelp:
      out << help;
      return 0;
    case CommandLineOutcome::kRefused:
      break;
  }
  return 2;
}

std::ostream& CommandMessage(const CommandSyntax& syntax, std::ostream& err) { return err << syntax.command << ": "; }

std::optional<double> RealValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                ClosedRange range, std::ostream& err) {
  const std::optional<double> number = ParseReal(value);
  if (!number) {
    CommandMessage(syntax, err) << option << ": \"" << value << "\" is not a number\n";
  } else if (*number < range.low || *number > range.high) {
    CommandMessage(syntax, err) << option << ": " << value << " is out of range (" << NumberText(range.low) << " to "
                                << NumberText(range.high) << ")\n";
  } else {
    return number;
  }
  return std::nullopt;
}

std::optional<std::int32_t> WholeValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                       std::int32_t low, std::int32_t high, std::ostream& err) {
  const std::optional<std::int32_t> number = ParseInt(value);
  if (!number) {
    CommandMessage(syntax, err) << option << ": \"" << value << "\" is not a whole number\n";
  } else if (*number < low || *number > high) {
    CommandMessage(syntax, err) << option << ": " << value << " is out of range (" << low << " to " << high << ")\n";
  } else {
    return number;
  }
  return std::nullopt;
}

std::optional<CalendarDate> DateValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                      std::ostream& err) {
  // The form first, so that no part is read as a number it does not hold.
  if (value.size() == 10 && value[4] == '-' && value[7] == '-' && IsDigits(value.substr(0, 4)) &&
      IsDigits(value.substr(5, 2)) && IsDigits(value.substr(8, 2))) {
    const auto part = [&](std::size_t at, std::size_t length) {
      return static_cast<std::int16_t>(*ParseInt(value.substr(at, length)));
    };
    const CalendarDate date{part(8, 2), part(5, 2), part(0, 4), 0};
    if (IsCalendarDate(date.day, date.month, date.year)) return date;
  }
  CommandMessage(syntax, err) << option << ": \"" << value << "\" is not a date of the form YYYY-MM-DD\n";
  return std::nullopt;
}

std::optional<TimeOfCalculation> TimeValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                           std::ostream& err) {
  if (value.size() == 1) {
    const char letter = UpCase(value[0]);
    if (letter == 'U' || letter == 'E' || letter == 'M') return TimeOfCalculation{letter, 0, 0};
  }
  const std::size_t colon = value.find(':');
  if (colon == std::string_view::npos) {
    CommandMessage(syntax, err) << option << ": \"" << value << "\" is none of U, E, M and HH:MM\n";
    return std::nullopt;
  }
  const std::string name(option);
  const std::optional<std::int32_t> hours = WholeValue(syntax, name + " hours", value.substr(0, colon), 0, 23, err);
  if (!hours) return std::nullopt;
  const std::optional<std::int32_t> minutes =
      WholeValue(syntax, name + " minutes", value.substr(colon + 1), 0, 59, err);
  if (!minutes) return std::nullopt;
  return TimeOfCalculation{'T', *hours, *minutes};
}

std::optional<std::string> SvgFileValue(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                        std::ostream& err) {
  std::string extension(value.substr(value.size() > 4 ? value.size() - 4 : 0));
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (value.size() > 4 && extension == ".svg" && !value.ends_with("/.svg")) return std::string(value);
  CommandMessage(syntax, err) << option << ": \"" << value << "\" is no name of an SVG file (NAME.svg)\n";
  return std::nullopt;
}

CalendarDate Today() {
  const DosDate today = SystemDate();
  return CalendarDate{today.day, today.month, today.year, 0};
}

CalendarDate DateAfter(const CalendarDate& date, int days) {
  CalendarDate after = DateFromMjd(MjdFromDate(date.day, date.month, date.year, 0) + days);
  after.hour = 0;
  return after;
}

std::string ZeroPadded(std::int64_t n, std::size_t width) {
  std::string digits = std::to_string(n);
  return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

std::string IsoDate(const CalendarDate& date) {
  return ZeroPadded(date.year, 4) + "-" + ZeroPadded(date.month, 2) + "-" + ZeroPadded(date.day, 2);
}

std::string IsoDateAndTime(double mjd) {
  // Whole minutes of the day count, so that 23:59.7 becomes 00:00 of the next date.
  const double minutes = std::round(mjd * 1440);
  const double day = std::floor(minutes / 1440);
  const int of_day = static_cast<int>(minutes - day * 1440);
  return IsoDate(DateFromMjd(day)) + " " + ZeroPadded(of_day / 60, 2) + ":" + ZeroPadded(of_day % 60, 2);
}

std::string CsvNumber(double x, int decimals) {
  std::string text = FormatReal(x, 0, decimals);
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

// --- The elements file and the site of the planning commands ----------------

const std::string_view kSiteOptionsHelp =
    "      --lat DEG             the site's latitude, 0 to 90 (north)\n"
    "      --lon DEG             the site's longitude, -180 to 180, positive to the\n"
    "                            WEST (Berlin is -13.4)\n"
    "      --ut-correction H     hours from local time to UT, -12 to 12\n"
    "                            (UT = local time + H: Berlin in winter is -1)\n"
    "      --file NAME           the elements file NAME.dat (1 to 8 characters,\n"
    "                            no extension)\n";

const std::string_view kSiteSourceHelp =
    "The site and the elements file are those of Orbivex.cfg in the current\n"
    "directory, as ORBIVEX itself uses them (without that file: latitude 50,\n"
    "longitude 10, UT correction 0 and Komet.dat); the options above take their\n"
    "place for this command only.";

namespace {

const std::string kPlanningOptionsHelpText = std::string(kSiteOptionsHelp) +
                                             "      --csv                 comma-separated values with a header line\n"
                                             "  -h, --help                show this help and exit\n"
                                             "\n" +
                                             std::string(kSiteSourceHelp) + " Nothing is written.\n";

}  // namespace

const std::string_view kPlanningOptionsHelp = kPlanningOptionsHelpText;

std::optional<bool> TakePlanningOption(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                       PlanningChoices& choices, std::ostream& err) {
  const auto take_real = [&](std::optional<double>& choice, ClosedRange range) {
    choice = RealValue(syntax, option, value, range, err);
    return choice.has_value();
  };
  if (option == kLatitudeOption.name) return take_real(choices.latitude, kLatitudeRange);
  if (option == kLongitudeOption.name) return take_real(choices.longitude, kLongitudeRange);
  if (option == kUtCorrectionOption.name) return take_real(choices.ut_correction, kUtCorrectionRange);
  if (option == kCsvOption.name) return choices.csv = true;
  if (option != kFileOption.name) return std::nullopt;
  choices.file = DataFileNameValue(syntax, option, value, "elements file", err);
  return choices.file.has_value();
}

std::optional<PlanningData> LoadPlanningData(const CommandSyntax& syntax, const PlanningChoices& choices,
                                             std::ostream& err) {
  // The commands name every file relative to the directory they run in.
  DataDirectory.clear();
  LoadConfiguration();
  if (choices.latitude) Latitude = *choices.latitude;
  if (choices.longitude) Longitude = *choices.longitude;
  if (choices.ut_correction) UtCorrection = *choices.ut_correction;
  if (choices.file) ElementsFileName = *choices.file;

  RecordFile file(kCometRecordSize);
  if (!OpenCommandFile(syntax, file, ElementsFilePath(DataDirectory, ElementsFileName), "elements file", err))
    return std::nullopt;
  PlanningData data{{}, ConfiguredSite()};
  const std::int32_t records = file.Size();
  data.comets.reserve(static_cast<std::size_t>(records));
  for (std::int32_t n = 0; n < records; ++n) data.comets.push_back(ReadCometRecord(file, n));
  return data;
}

std::optional<std::string> DataFileNameValue(const CommandSyntax& syntax, std::string_view option,
                                             std::string_view value, std::string_view what, std::ostream& err) {
  const std::optional<std::string> name = Utf8ToCp437(value);
  // The configuration holds every data file's name in the same eight places.
  constexpr std::size_t kCapacity = decltype(ElementsFileName)::kCapacity;
  if (!name || name->empty() || name->size() > kCapacity || name->find('/') != std::string::npos) {
    CommandMessage(syntax, err) << option << ": \"" << value << "\" is no " << what << " name (1 to " << kCapacity
                                << " characters, without extension)\n";
    return std::nullopt;
  }
  return name;
}

bool OpenCommandFile(const CommandSyntax& syntax, RecordFile& file, const std::string& path, std::string_view what,
                     std::ostream& err) {
  if (file.Open(path)) return true;
  CommandMessage(syntax, err) << (FileNameExists(path) ? "cannot read the " : "no ") << what << " "
                              << Cp437ToUtf8(ResolveFileName(path)) << " here\n";
  return false;
}

// --- The series of dates -------------------------------------------------------

namespace {

// The request screen's ranges; its step field holds three characters.
constexpr ClosedRange kStepRange{1, 999};
constexpr std::int32_t kMostPositions = 365;

}  // namespace

std::optional<bool> TakeSeriesOption(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                     SeriesChoices& choices, std::ostream& err) {
  RequestedSeries& series = choices.series;
  if (option == kFromOption.name) {
    const std::optional<CalendarDate> from = DateValue(syntax, option, value, err);
    if (!from) return false;
    series.day = from->day;
    series.month = from->month;
    series.year = from->year;
    choices.from_given = true;
    return true;
  }
  if (option == kStepOption.name) {
    const std::optional<double> step = RealValue(syntax, option, value, kStepRange, err);
    if (step) series.step = *step;
    return step.has_value();
  }
  if (option == kCountOption.name) {
    const std::optional<std::int32_t> count = WholeValue(syntax, option, value, 1, kMostPositions, err);
    if (count) series.iterations = static_cast<std::int16_t>(*count);
    return count.has_value();
  }
  if (option != kTimeOption.name) return std::nullopt;
  const std::optional<TimeOfCalculation> time = TimeValue(syntax, option, value, err);
  if (!time) return false;
  series.time_mode_letter = time->letter;
  series.hours = time->hours;
  series.minutes = time->minutes;
  return true;
}

RequestedSeries SeriesFrom(const SeriesChoices& choices) {
  RequestedSeries series = choices.series;
  if (!choices.from_given) {
    const CalendarDate today = Today();
    series.day = today.day;
    series.month = today.month;
    series.year = today.year;
  }
  return series;
}

ComputedSeries ComputeSeries(const CometRecord& comet, const RequestedSeries& series, const ObservingSite& site,
                             TextSink line_out) {
  // The limits a program holds before it has found any.
  TwilightLimits twilight;
  const EphemerisRequest request = MakeEphemerisRequest(series, site, twilight);
  EphemerisStepper stepper = StartEphemeris(OrbitSetupFrom(comet), request, site, twilight);
  ComputedSeries computed;
  for (int k = 1; k <= request.iterations; ++k) {
    computed.points.push_back(ComputePoint(stepper, line_out));
    computed.rows.push_back(CompleteRow(stepper, computed.points.back(), line_out));
  }
  return computed;
}

// --- The comet of COMET ---------------------------------------------------------

const std::string_view kCometOperandHelp =
    "COMET is a text that the name or the designation of a record holds (the first\n"
    "such record; letter case and blanks do not matter), or #N for record number N,\n"
    "counted from 0 as in the comet picker (quote it, '#3': the shell takes a word\n"
    "that begins with # for a comment).\n"
    "\n";

std::optional<std::string> CometOperand(const CommandSyntax& syntax, std::string_view value, std::ostream& err) {
  std::optional<std::string> comet = Utf8ToCp437(value);
  if (!comet) CommandMessage(syntax, err) << "COMET: \"" << value << "\" holds a character that no stored name has\n";
  return comet;
}

namespace {

// Letter case aside, for the letters of code page 437 that have two.
char Folded(char c) {
  constexpr std::array<std::pair<unsigned char, unsigned char>, 8> kCapitals = {
      {{0x8E, 0x84}, {0x99, 0x94}, {0x9A, 0x81}, {0x90, 0x82}, {0x8F, 0x86}, {0x92, 0x91}, {0x80, 0x87}, {0xA5, 0xA4}}};
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  for (const auto& [capital, small] : kCapitals)
    if (static_cast<unsigned char>(c) == capital) return static_cast<char>(small);
  return c;
}

}  // namespace

std::string SearchForm(std::string_view text) {
  std::string form;
  for (const char c : text)
    if (c != ' ') form += Folded(c);
  return form;
}

bool NameOrDesignationHolds(std::string_view name, std::string_view designation, std::string_view wanted) {
  return SearchForm(name).find(wanted) != std::string::npos ||
         SearchForm(designation).find(wanted) != std::string::npos;
}

FoundComet FindComet(const CommandSyntax& syntax, const std::vector<CometRecord>& comets, std::string_view comet,
                     std::ostream& err) {
  if (comet.starts_with('#')) {
    const std::optional<std::int32_t> number = ParseInt(comet.substr(1));
    if (!number || *number < 0) {
      CommandMessage(syntax, err) << "COMET: \"" << Cp437ToUtf8(comet) << "\" is no record number (#0, #1, ...)\n";
      return {std::nullopt, 2};
    }
    if (static_cast<std::size_t>(*number) < comets.size()) return {static_cast<std::size_t>(*number)};
    CommandMessage(syntax, err) << "there is no record " << *number << " in "
                                << Cp437ToUtf8(ElementsFilePath("", ElementsFileName)) << ", which holds "
                                << comets.size() << "\n";
    return {std::nullopt, 1};
  }
  const std::string wanted = SearchForm(comet);
  if (wanted.empty()) {
    CommandMessage(syntax, err) << "COMET: the text to look for is empty\n" << syntax.usage;
    return {std::nullopt, 2};
  }
  for (std::size_t n = 0; n < comets.size(); ++n)
    if (NameOrDesignationHolds(comets[n].comet_name, comets[n].provisional_designation, wanted)) return {n};
  CommandMessage(syntax, err) << "no comet in " << Cp437ToUtf8(ElementsFilePath("", ElementsFileName)) << " has \""
                              << Cp437ToUtf8(comet) << "\" in its name or designation\n";
  return {std::nullopt, 1};
}

std::string Utf8Trimmed(std::string_view text) { return Cp437ToUtf8(Trimmed(text)); }
