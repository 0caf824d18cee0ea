// SPDX-License-Identifier: GPL-3.0-or-later
// What the planning commands (orbivex-ephemeris, orbivex-tonight,
// orbivex-season, orbivex-chart, and the light curve for its files) share: the options of the site and of the
// elements file, their reading, and the elements file and the site read from
// the current directory as the program itself reads them.
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/horizon.h"
#include "commands/command_line.h"
#include "elements/comet_record.h"
#include "ephemeris/request.h"
#include "ephemeris/stepper.h"
#include "ephemeris/twilight.h"

// The options both planning commands take, and their lines of --help.
inline constexpr CommandOption kLatitudeOption{"--lat", true};
inline constexpr CommandOption kLongitudeOption{"--lon", true};
inline constexpr CommandOption kUtCorrectionOption{"--ut-correction", true};
inline constexpr CommandOption kFileOption{"--file", true};
inline constexpr CommandOption kCsvOption{"--csv", false};
// Today's planetarium programs' positions: the comet on the conic of its
// elements, without the planets' pull. Every command that computes
// positions takes it.
inline constexpr CommandOption kTwoBodyOption{"--two-body", false};
inline constexpr std::array<CommandOption, 6> kPlanningOptions = {
    kLatitudeOption, kLongitudeOption, kUtCorrectionOption, kFileOption, kCsvOption, kTwoBodyOption};
extern const std::string_view kPlanningOptionsHelp;
// The line of --two-body in a command's --help, and the paragraph on how
// the comets move.
extern const std::string_view kTwoBodyHelp;
extern const std::string_view kMotionHelp;
// The end of a --help, `help_end`, with the paragraph on the motion before it.
std::string MotionHelpBefore(std::string_view help_end);
// The observations file of the commands that read or write observations.
inline constexpr CommandOption kObservationsOption{"--observations", true};
// The end of a span of dates, whose start is --from (below).
inline constexpr CommandOption kToOption{"--to", true};
// The picture of the commands that draw one, a NAME.svg.
inline constexpr CommandOption kSvgOption{"--svg", true};
// Its parts for a command that writes a file: the lines of the site's and
// the elements file's options, and the sentence on where they come from.
extern const std::string_view kSiteOptionsHelp;
extern const std::string_view kSiteSourceHelp;

// The --help of a planning command of one comet that writes a picture:
// `start`, what COMET is, its own `options`, the site's and the elements
// file's and --two-body, `end`, the sentence on where they come from, and
// `after`.
std::string CometPictureHelp(std::string_view start, std::string_view options, std::string_view end,
                             std::string_view after);

// A planning command's own options followed by the shared ones.
template <std::size_t N>
constexpr std::array<CommandOption, N + kPlanningOptions.size()> WithPlanningOptions(
    const std::array<CommandOption, N>& own) {
  std::array<CommandOption, N + kPlanningOptions.size()> options{};
  for (std::size_t i = 0; i < N; ++i) options[i] = own[i];
  for (std::size_t i = 0; i < kPlanningOptions.size(); ++i) options[N + i] = kPlanningOptions[i];
  return options;
}

struct PlanningChoices {
  std::optional<double> latitude, longitude, ut_correction;
  std::optional<std::string> file;  // code page 437, without extension
  bool csv = false;
  Motion motion = Motion::kIntegrated;
};

// Takes one of the shared options into `choices`: true when taken, false
// when refused (said on `err`), nothing when `option` is none of them.
std::optional<bool> TakePlanningOption(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                       PlanningChoices& choices, std::ostream& err);

// The same, and an operand into `comet` (CometOperand).
std::optional<bool> TakePlanningOptionOrComet(const CommandSyntax& syntax, std::string_view option,
                                              std::string_view value, PlanningChoices& choices,
                                              std::optional<std::string>& comet, std::ostream& err);

// The command line of a planning command: the shared options into
// `choices`, every other option and the operands to `take_own`; --help
// shows `help_start`, the shared options' lines and `help_end`. The exit
// status when the command ends there.
std::optional<int> ReadPlanningCommandLine(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                           PlanningChoices& choices, const CommandLineHandler& take_own,
                                           std::string_view help_start, std::string_view help_end, std::ostream& out,
                                           std::ostream& err);
// The same for a command whose options gather in `options`, its shared
// choices in `options.planning`, and whose own are taken by `take_own`.
template <typename Options>
std::optional<int> ReadPlanningCommandLine(
    const CommandSyntax& syntax, const std::vector<std::string>& arguments, Options& options,
    bool (*take_own)(std::string_view option, std::string_view value, Options& options, std::ostream& err),
    std::string_view help_start, std::string_view help_end, std::ostream& out, std::ostream& err) {
  const auto take = [&](std::string_view option, std::string_view value) {
    return take_own(option, value, options, err);
  };
  return ReadPlanningCommandLine(syntax, arguments, options.planning, take, help_start, help_end, out, err);
}

// The fields of the request screen that orbivex-ephemeris and orbivex-chart
// take as options: --from YYYY-MM-DD, --step DAYS (1 to 999), --count N (1 to
// 365) and --time (TimeValue); and --twilight for the limits of --time E
// and M.
inline constexpr CommandOption kFromOption{"--from", true};
inline constexpr CommandOption kStepOption{"--step", true};
inline constexpr CommandOption kCountOption{"--count", true};
inline constexpr CommandOption kTimeOption{"--time", true};
// The twilight of the limits of E and M (TwilightValue).
inline constexpr CommandOption kTwilightOption{"--twilight", true};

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

// The options of the commands that judge whole nights (orbivex-tonight,
// orbivex-season): --twilight for the dark hours (TwilightValue) and
// --min-altitude DEG (-90 to 90) for the least altitude in them.
inline constexpr CommandOption kMinAltitudeOption{"--min-altitude", true};
struct NightChoices {
  double twilight = kAstronomicalTwilight;
  double min_altitude = 10;
};
// Takes one of them into `choices`: true when taken, false when refused
// (said on `err`), nothing when `option` is neither.
std::optional<bool> TakeNightOption(const CommandSyntax& syntax, std::string_view option, std::string_view value,
                                    NightChoices& choices, std::ostream& err);

// The positions of `series` and their rows, computed for `comet` moving as
// `motion` says, at `site`, date after date as the program's run computes
// them; the warnings of the computation go to `line_out`.
struct ComputedSeries {
  EphemerisRequest request;
  std::vector<EphemerisPoint> points;
  std::vector<EphemerisRow> rows;
  // The note said when a date lay more than a year from the elements'
  // epoch (ElementsAgeNote); empty when none did.
  std::string age_note;
};
ComputedSeries ComputeSeries(const CometRecord& comet, Motion motion, const RequestedSeries& series,
                             const ObservingSite& site, TextSink line_out);

struct PlanningData {
  std::vector<CometRecord> comets;
  ObservingSite site;
};

// "Orbivex.cfg" of the current directory read as the program reads it (its
// defaults when there is none), the choices of the command line put over it,
// and every record of the elements file in force. The configuration values
// in force are those of the site, so that what shows the site shows these.
// Nothing when the elements file cannot be read, after saying so on `err`;
// a planets' table that is missing or damaged is said there too.
// Throws RunTimeError when a file fails after it was opened.
std::optional<PlanningData> LoadPlanningData(const CommandSyntax& syntax, const PlanningChoices& choices,
                                             std::ostream& err);
