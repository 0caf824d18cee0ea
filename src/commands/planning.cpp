// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/planning.h"

#include <ostream>

#include "commands/comet_operand.h"
#include "commands/data_files.h"
#include "commands/option_values.h"
#include "ephemeris/state.h"
#include "platform/record_file.h"
#include "propagator/planet_table.h"
#include "screen/state.h"
#include "shell/config.h"

// Holds what the planning commands share: help texts, readers that collect option values, and the
// steps from those values to loaded data and a computed series. The readers that return an
// optional bool answer in three ways: nothing when the option is not theirs, true when it was
// taken, false when its value was refused with a message, so a command can ask one after another.
// Reading options only fills the choices; LoadPlanningData later lays them over the
// configuration's global variables.
const std::string_view kSiteOptionsHelp =
    "      --lat DEG             the site's latitude, -90 to 90 (north positive,\n"
    "                            south negative: Sydney is -33.9)\n"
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

const std::string_view kTwoBodyHelp =
    "      --two-body            each comet on the orbit of its elements alone,\n"
    "                            without the planets' pull\n";

const std::string_view kMotionHelp =
    "Each comet moves from the epoch of its elements under the pull of the Sun\n"
    "and the eight planets, so that elements of any age give its positions; with\n"
    "--two-body, and for a record whose epoch is no date, it moves on the orbit of\n"
    "its elements alone, as in planetarium programs.\n";

// The leading newline sets the paragraph off from the option list printed above it.
std::string MotionHelpBefore(std::string_view help_end) {
  // Appended, as g++ 12 -O3 takes a chain of + for an overlapping copy.
  std::string help = "\n";
  help += kMotionHelp;
  help += help_end;
  return help;
}

namespace {

// A real string, since a view cannot own the joined text. It stands below the texts it joins
// because objects of one file that are set up at start-up are set up in the order they are
// written.
const std::string kPlanningOptionsHelpText = std::string(kSiteOptionsHelp) +
                                             "      --csv                 comma-separated values with a header line\n" +
                                             std::string(kTwoBodyHelp) +
                                             "  -h, --help                show this help and exit\n"
                                             "      --version             show the version and exit\n"
                                             "\n" +
                                             std::string(kSiteSourceHelp) + " Nothing is written.\n";

// The request screen's ranges; its step field holds three characters.
constexpr ClosedRange kStepRange{1, 999};
constexpr ClosedRange kAltitudeRange{-90, 90};
constexpr std::int32_t kMostPositions = 365;

}  // namespace

// Views the string above, so it must stay below it. Code that runs while another file's globals
// are being set up cannot count on it being filled yet.
const std::string_view kPlanningOptionsHelp = kPlanningOptionsHelpText;

std::optional<bool> TakeSeriesOption(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                     SeriesChoices& choices, std::ostream& err) {
  RequestedSeries& series = choices.series;
  if (option == kFromOption.name) {
    const std::optional<CalendarDate> from = DateValue(syntax, option, value, err);
    if (!from) return false;
    series.day = from->day;
    series.month = from->month;
    series.year = from->year;
    // Without this flag SeriesFrom would put today's date over the one just stored.
    choices.from_given = true;
    return true;
  }
  if (option == kStepOption.name) {
    const std::optional<double> step = RealValue(syntax, option, value, kStepRange, err);
    // A refused step leaves the value already in series untouched, and the false returned reports
    // the refusal.
    if (step) series.step = *step;
    return step.has_value();
  }
  if (option == kCountOption.name) {
    const std::optional<std::int32_t> count = WholeValue(syntax, option, value, 1, kMostPositions, err);
    // The cast loses nothing, as WholeValue has already held the count to 1 to 365.
    if (count) series.iterations = static_cast<std::int16_t>(*count);
    return count.has_value();
  }
  if (option == kTwilightOption.name) {
    const std::optional<double> depth = TwilightValue(syntax, option, value, err);
    if (depth) series.twilight_depth = *depth;
    return depth.has_value();
  }
  // The time is the last option known here, so a name that differs from it as well belongs to some
  // other reader.
  if (option != kTimeOption.name) return std::nullopt;
  const std::optional<TimeOfCalculation> time = TimeValue(syntax, option, value, err);
  if (!time) return false;
  // All three parts are stored together: U, E and M come with 0 hours and 0 minutes, so nothing of
  // an earlier HH:MM stays behind.
  series.time_mode_letter = time->letter;
  series.hours = time->hours;
  series.minutes = time->minutes;
  return true;
}

RequestedSeries SeriesFrom(const SeriesChoices& choices) {
  // Works on a copy, so the choices stay as they were read and can be used again.
  RequestedSeries series = choices.series;
  if (!choices.from_given) {
    const CalendarDate today = Today();
    series.day = today.day;
    series.month = today.month;
    series.year = today.year;
  }
  return series;
}

std::optional<bool> TakeNightOption(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                    NightChoices& choices, std::ostream& err) {
  // The choice is changed only by an accepted value; a refused one leaves the earlier depth in
  // place.
  if (option == kTwilightOption.name) {
    const std::optional<double> depth = TwilightValue(syntax, option, value, err);
    if (depth) choices.twilight = *depth;
    return depth.has_value();
  }
  if (option != kMinAltitudeOption.name) return std::nullopt;
  const std::optional<double> altitude = RealValue(syntax, option, value, kAltitudeRange, err);
  if (altitude) choices.min_altitude = *altitude;
  return altitude.has_value();
}

ComputedSeries ComputeSeries(const CometRecord& comet, Motion motion, const RequestedSeries& series,
                             const ObservingSite& site, TextSink line_out) {
  // The limits a program holds before it has found any.
  TwilightLimits twilight;
  // The request must be complete before the stepper starts, since StartEphemeris takes it together
  // with the same site and twilight limits.
  ComputedSeries computed{
      .request = MakeEphemerisRequest(series, site, twilight), .points = {}, .rows = {}, .age_note = {}};
  EphemerisStepper stepper = StartEphemeris(OrbitSetupFrom(comet, motion), computed.request, site, twilight);
  // Each step adds one point and then the row made from that point, so the same index in points
  // and rows means the same position. With a count of 3 both end with three entries, 0 to 2.
  for (int k = 1; k <= computed.request.iterations; ++k) {
    computed.points.push_back(ComputePoint(stepper, line_out));
    computed.rows.push_back(CompleteRow(stepper, computed.points.back(), line_out));
  }
  // Read after the loop, so that it holds whatever the stepper has recorded by its last step.
  computed.age_note = stepper.age.said;
  return computed;
}

std::optional<bool> TakePlanningOption(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                       PlanningChoices& choices, std::ostream& err) {
  // Assigns the result even when the value is refused, so a refusal also empties a choice set
  // earlier; the false returned tells the caller of it.
  const auto take_real = [&](std::optional<double>& choice, ClosedRange range) {
    choice = RealValue(syntax, option, value, range, err);
    return choice.has_value();
  };
  if (option == kLatitudeOption.name) return take_real(choices.latitude, kLatitudeRange);
  if (option == kLongitudeOption.name) return take_real(choices.longitude, kLongitudeRange);
  if (option == kUtCorrectionOption.name) return take_real(choices.ut_correction, kUtCorrectionRange);
  // The assignment is meant: it sets csv and its value, true, is the answer.
  if (option == kCsvOption.name) return choices.csv = true;
  if (option == kTwoBodyOption.name) {
    choices.motion = Motion::kTwoBody;
    return true;
  }
  if (option != kFileOption.name) return std::nullopt;
  choices.file = DataFileNameValue(syntax, option, value, "elements file", err);
  return choices.file.has_value();
}

std::optional<bool> TakePlanningOptionOrComet(const CommandSyntax& syntax, std::string_view option,
                                              std::string_view value, PlanningChoices& choices,
                                              std::optional<std::string>& comet, std::ostream& err) {
  // An empty option name marks the operand, here the comet. For a named option the answer of
  // TakePlanningOption goes back unchanged, so that nothing still tells the caller to try its own
  // options.
  if (!option.empty()) return TakePlanningOption(syntax, option, value, choices, err);
  comet = CometOperand(syntax, value, err);
  return comet.has_value();
}

std::string CometPictureHelp(std::string_view start, std::string_view options, std::string_view end,
                             std::string_view after) {
  return std::string(start) + std::string(kCometOperandHelp) + std::string(options) + std::string(kSiteOptionsHelp) +
         std::string(kTwoBodyHelp) + std::string(end) + std::string(kSiteSourceHelp) + std::string(after);
}

std::optional<int> ReadPlanningCommandLine(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                           PlanningChoices& choices, const CommandLineHandler& take_own,
                                           std::string_view help_start, std::string_view help_end, std::ostream& out,
                                           std::ostream& err) {
  const auto take = [&](std::string_view option, std::string_view value) {
    // Tests whether there is an answer, not whether it is true. A refused --lat gives false, which
    // must be returned here; passing it on to take_own would offer it an option already dealt
    // with.
    if (const std::optional<bool> taken = TakePlanningOption(syntax, option, value, choices, err)) return *taken;
    return take_own(option, value);
  };
  // The command's own texts enclose the shared options, so help_start should end where an option
  // list can go on.
  const std::string help = std::string(help_start) + std::string(kPlanningOptionsHelp) + std::string(help_end);
  return ReadCommandLineOrAnswer(syntax, arguments, take, help, out, err);
}

std::optional<PlanningData> LoadPlanningData(const CommandSyntax& syntax, const PlanningChoices& choices,
                                             std::ostream& err) {
  // The commands name every file relative to the directory they run in.
  DataDirectory.clear();
  // Must come before the assignments below, or loading would overwrite the values given on the
  // command line. With latitude 50 configured and --lat -33.9 given, Latitude ends as -33.9, while
  // a longitude not given keeps the configured value.
  LoadConfiguration();
  if (choices.latitude) Latitude = *choices.latitude;
  if (choices.longitude) Longitude = *choices.longitude;
  if (choices.ut_correction) UtCorrection = *choices.ut_correction;
  // Has to be set before the path of the elements file is built from it below.
  if (choices.file) ElementsFileName = *choices.file;

  RecordFile file(kCometRecordSize);
  if (!OpenCommandFile(syntax, file, ElementsFilePath(DataDirectory, ElementsFileName), "elements file", err))
    return std::nullopt;
  // An installation without its planets' table still computes, as before.
  if (choices.motion == Motion::kIntegrated && InstalledPlanetTable() == nullptr)
    CommandMessage(syntax, err) << PlanetTableProblem() << ": the comets move on the orbits of their elements alone\n";
  // The site is taken last, after the options have replaced the configured values, so it carries
  // both.
  return PlanningData{ReadEveryRecord(file, DecodeCometRecord), ConfiguredSite()};
}
