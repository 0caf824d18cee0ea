// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/chart_command.h"

#include <array>
#include <cmath>
#include <ostream>

#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "astro/frames.h"
#include "chart/deep_sky_extract.h"
#include "chart/finder_chart.h"
#include "commands/comet_operand.h"
#include "commands/command_line.h"
#include "commands/data_files.h"
#include "commands/option_values.h"
#include "commands/planning.h"
#include "ephemeris/position.h"
#include "ephemeris/twilight.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"

namespace {

// Printed by itself under the messages for a missing --svg or COMET, so it ends with its own
// newline.
constexpr char kUsage[] = "Usage: orbivex-chart [OPTION]... --svg FILE COMET   (orbivex-chart --help explains it)\n";

// The help is kept in four pieces that CometPictureHelp puts together with text of its own; the
// blank lines at their ends are part of the layout.
constexpr std::string_view kHelpStart =
    "Usage: orbivex-chart [OPTION]... --svg FILE COMET\n"
    "\n"
    "Draws a finder chart of one comet of the ORBIVEX elements file into the SVG\n"
    "picture FILE: the comet's positions, computed as \" Calculate Ephemerides \"\n"
    "computes them, as a track of marks with their dates and magnitudes and an\n"
    "arrow for the tail, over the stars, their names, the constellation figures\n"
    "and the Messier, NGC and IC objects of the field. The chart is a gnomonic\n"
    "projection centred on the track, north up and east to the left, with an\n"
    "R.A./Dec. grid for 2000.0, a magnitude legend and a scale bar, black on white\n"
    "so that it prints. Every star, object and position of the comet tells what\n"
    "it is when the pointer rests on it in a web browser.\n"
    "\n";

// The ranges and defaults are written out by hand here. A change to kFieldRange, kLimitRange or
// the initial values in Options has to be repeated in this text.
constexpr std::string_view kHelpOptions =
    "      --svg FILE            the picture to draw (a name that ends in .svg);\n"
    "                            required\n"
    "      --from YYYY-MM-DD     the date of the first position (default: today)\n"
    "      --count N             the number of positions, 1 to 365 (default 10)\n"
    "      --step DAYS           days between positions, 1 to 999, fractions\n"
    "                            allowed (default 1)\n"
    "      --time WHEN           the time of the positions: HH:MM for a time in UT,\n"
    "                            E or M for the evening or morning limit of\n"
    "                            twilight at the site, U for 0 h UT (default E)\n"
    "      --twilight WHICH      the twilight of E and M: astronomical, nautical or\n"
    "                            civil (the Sun 18, 12 or 6 deg below the horizon)\n"
    "                            or DEG, the Sun DEG below it, 0 to 90 (default\n"
    "                            astronomical)\n"
    "      --field DEGREES       the width of the chart, 0.5 to 60 (default: the\n"
    "                            track's extent with a margin, at least 5)\n"
    "      --limit MAG           the faintest stars drawn, 0 to 10.5 (default: the\n"
    "                            faintest tenth at which the chart holds at most\n"
    "                            1,500 stars, at most 10.5); deep-sky objects are\n"
    "                            drawn to 3 magnitudes fainter\n"
    "      --no-names            no names of stars\n"
    "      --no-figures          no constellation figures\n";

constexpr std::string_view kHelpEnd =
    "  -h, --help                show this help and exit\n"
    "      --version             show the version and exit\n"
    "\n";

constexpr std::string_view kHelpAfterSite =
    "\n"
    "\n"
    "In modes E and M the positions keep the time of day of the first date's\n"
    "limit, as in ORBIVEX, and the chart's line of the positions names the\n"
    "twilight.\n"
    "\n"
    "The stars (Hipparcos and Tycho-2), the deep-sky objects, the star names and\n"
    "the figures come from the Debian package stellarium-data in\n"
    "/usr/share/stellarium; the stars are moved by their proper motions to the\n"
    "middle of the track. FILE is made beside its name and put in its place once\n"
    "complete. The first chart keeps an extract of the deep-sky catalogue in\n"
    "$XDG_CACHE_HOME/orbivex (~/.cache/orbivex), made again when the catalogue\n"
    "changes; nothing else is written.\n"
    "\n"
    "Examples:\n"
    "  orbivex-chart --svg a3.svg tsuchinshan\n"
    "  orbivex-chart --from 2023-11-20 --step 5 --count 12 --svg 29p.svg 29P\n"
    "  orbivex-chart --time 21:30 --field 10 --limit 9 --svg chart.svg '#0'\n"
    "\n"
    "Exit status: 0 when the chart was drawn, 1 when the elements file or the\n"
    "catalogues could not be read, there is no such comet, the track does not fit\n"
    "on a chart or FILE could not be written, 2 for a wrong command line or a\n"
    "COMET that names more than one comet.\n";

// The flag beside a name tells whether the option takes a value. An option added here also needs a
// branch in TakeOption, or it would be read there as --limit.
constexpr std::array<CommandOption, 16> kOptions = {{kSvgOption,
                                                     kFromOption,
                                                     kCountOption,
                                                     kStepOption,
                                                     kTimeOption,
                                                     kTwilightOption,
                                                     {"--field", true},
                                                     {"--limit", true},
                                                     {"--no-names", false},
                                                     {"--no-figures", false},
                                                     kLatitudeOption,
                                                     kLongitudeOption,
                                                     kUtCorrectionOption,
                                                     kFileOption,
                                                     kTwoBodyOption}};
constexpr CommandSyntax kSyntax{"orbivex-chart", kUsage, kOptions, 1};

// The bounds come from the chart's own constants, so the command line accepts no width or
// magnitude beyond what the chart code declares.
constexpr ClosedRange kFieldRange{kLeastFieldWidth, kMostFieldWidth};
constexpr ClosedRange kLimitRange{0, kFaintestStars};

// What the command line asked for, gathered before a file is read. An empty field lets
// FieldOfTrack choose the width, and an empty svg or comet is reported once the whole line has
// been read, as the parts may come in different orders.
struct Options {
  PlanningChoices planning;
  SeriesChoices series{{0, 0, 0, 1, 10, 'E', 0, 0}};
  std::optional<double> field;
  ChartSkyChoices sky;
  std::optional<std::string> svg;    // as typed
  std::optional<std::string> comet;  // code page 437
};

// Offers the option to the shared groups first, then to the chart's own. The shared functions
// return nothing for an option that is not theirs, and otherwise whether its value was accepted; a
// false result here means that the value was refused.
bool TakeOption(std::string_view option, std::string_view value, Options& options, std::ostream& err) {
  if (const std::optional<bool> taken =
          TakePlanningOptionOrComet(kSyntax, option, value, options.planning, options.comet, err))
    return *taken;
  if (const std::optional<bool> taken = TakeSeriesOption(kSyntax, option, value, options.series, err)) return *taken;
  if (option == kSvgOption.name) {
    // The value functions return nothing for a value they refuse, so has_value() doubles as this
    // function's result.
    options.svg = SvgFileValue(kSyntax, option, value, err);
    return options.svg.has_value();
  }
  if (option == "--field") {
    options.field = RealValue(kSyntax, option, value, kFieldRange, err);
    return options.field.has_value();
  }
  // The conditional picks one of the two members itself, not a copy, and the assignment clears
  // that one; the other keeps its value.
  if (option == "--no-names" || option == "--no-figures") {
    (option == "--no-names" ? options.sky.names : options.sky.figures) = false;
    return true;
  }
  // Whatever no branch above has taken is read as --limit, so a new option has to be handled
  // before this point.
  options.sky.limit = RealValue(kSyntax, option, value, kLimitRange, err);
  return options.sky.limit.has_value();
}

// The comet's positions as the run computes them, with the Sun's direction
// at each, and the note of the computation on its elements.
struct ComputedTrack {
  // In the order of the series. The command takes the middle of the track from the first and last
  // entries, and PositionsText its dates.
  std::vector<TrackPoint> track;
  std::string note;
};
ComputedTrack Track(const CometRecord& comet, Motion motion, const RequestedSeries& series, const ObservingSite& site,
                    std::ostream& err) {
  const ComputedSeries computed = ComputeSeries(comet, motion, series, site, ComputationMessages(kSyntax, err));
  ComputedTrack result{{}, Utf8Trimmed(computed.age_note)};
  // The Sun's direction is computed for the same equinox as the comet's positions; with another,
  // the two would not share a frame and the direction from one to the other would be turned.
  const double equinox = computed.request.t_eqx_out;
  for (const EphemerisPoint& point : computed.points) {
    const double mjd = MjdFromDate(point.date.day, point.date.month, point.date.year, point.date.hour);
    const Vector3 sun = EclipticToEquatorial(equinox, SunSeenFromEarth(CenturiesFromMjd(mjd), equinox).earth_to_sun);
    // The ephemeris gives right ascension in hours and the chart wants degrees, so 1.5 h becomes
    // 22.5. The text of the time begins with a date of ten characters and a blank, which
    // PositionsText cuts at fixed places.
    result.track.push_back(
        {mjd, point.position.ra * 15, point.position.dec, point.position.magnitude, IsoDateAndTime(mjd) + " UT", sun});
  }
  return result;
}

// Completes the phrase "every ...": a step of 1 gives "day", 5 gives "5 days", and a step with a
// fraction is written with two decimals.
std::string Days(double step) {
  return step == 1 ? std::string("day") : FormatReal(step, 0, step == std::floor(step) ? 0 : 2) + " days";
}

// "12 positions 2023-11-20 to 2024-01-14, every 5 days at 18:44 UT (evening
// limit of astronomical twilight)".
std::string PositionsText(const std::vector<TrackPoint>& track, const RequestedSeries& series) {
  // The track must hold at least one position, as front and back are read unchecked. From
  // "2023-11-20 18:44 UT" the first ten characters are the date, and from the eleventh index on
  // the time, "18:44 UT".
  const std::string first = track.front().when.substr(0, 10), last = track.back().when.substr(0, 10);
  // The first position's time stands for the whole series, which fits modes E and M because they
  // keep the first date's time of day.
  std::string time = track.front().when.substr(11);
  const char mode = series.time_mode_letter;
  // The other time modes do not depend on the Sun's depth, so the twilight is named for these two
  // alone.
  if (mode == 'E' || mode == 'M')
    time += std::string(" (") + (mode == 'E' ? "evening" : "morning") + " limit of " +
            TwilightKind(series.twilight_depth) + " twilight)";
  // A single position has no last date and no step to tell, so it gets a sentence of its own.
  if (track.size() == 1) return "one position, " + first + " at " + time;
  return std::to_string(track.size()) + " positions " + first + " to " + last + ", every " + Days(series.step) +
         " at " + time;
}

// One note for the records of the catalogues that cannot be right.
void SayDamage(const ChartSky& sky, std::ostream& err) {
  // The counts are summed over what ReadChartSky left out. The message is a warning: the chart is
  // still drawn from the remaining records and the exit status does not change.
  if (sky.skipped_stars + sky.skipped_objects == 0) return;
  std::string records = sky.skipped_stars > 0 ? Plural(sky.skipped_stars, "star record", "star records") : "";
  // The joining word appears when both kinds were skipped; with deep-sky records alone the text
  // begins with their number.
  if (sky.skipped_objects > 0)
    records += (records.empty() ? "" : " and ") + Plural(sky.skipped_objects, "deep-sky record", "deep-sky records");
  CommandMessage(kSyntax, err) << "left out as damaged: " << records
                               << " of the catalogues (all zero bytes, or a magnitude, place or size outside their "
                                  "ranges)\n";
}

}  // namespace

// Runs from the command line to the finished picture, with the cheap checks before the costly
// reads: options, elements file, comet, track and field first, then the star catalogues, then the
// output. The two folders are parameters, so a caller can point the command at other catalogues
// and another cache than RunChartCommand does.
int DrawChartCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                     std::string_view catalogue_folder, const std::string& cache_folder) {
  Options options;
  const auto take = [&](std::string_view option, std::string_view value) {
    return TakeOption(option, value, options, err);
  };
  const std::string help = CometPictureHelp(kHelpStart, kHelpOptions, kHelpEnd, kHelpAfterSite);
  // A value comes back when the run is already over, as after --help or a wrong command line, and
  // it is then the exit status.
  if (const std::optional<int> done = ReadCommandLineOrAnswer(kSyntax, arguments, take, help, out, err)) return *done;
  // The messages for a missing --svg and COMET return 2, the status for a wrong command line,
  // while failures of data or output further down return 1.
  if (!options.svg) {
    CommandMessage(kSyntax, err) << "where to? --svg FILE is missing\n" << kUsage;
    return 2;
  }
  if (!options.comet) {
    CommandMessage(kSyntax, err) << "which comet? COMET is missing\n" << kUsage;
    return 2;
  }
  const RequestedSeries series = SeriesFrom(options.series);

  {
    // The comet below is a reference into this data, so data has to live until the picture is
    // written. The same object supplies the site.
    const std::optional<PlanningData> data = LoadPlanningData(kSyntax, options.planning, err);
    if (!data) return 1;
    const FoundComet found = FindComet(kSyntax, data->comets, *options.comet, err);
    // FindComet chooses the status, since the help promises 1 for no such comet and 2 for a name
    // that fits more than one.
    if (!found.record) return found.status;
    const CometRecord& comet = data->comets[*found.record];

    FinderChart chart;
    // The title is set before the field is worked out because the messages below name the comet by
    // it.
    chart.comet = CometTitle(comet);
    ComputedTrack computed = Track(comet, options.planning.motion, series, data->site, err);
    chart.track = std::move(computed.track);
    chart.note = std::move(computed.note);
    // Without --field the width follows from the track; no result means that the track does not
    // fit on a chart, and the run ends before the catalogues are read.
    const std::optional<ChartField> field = FieldOfTrack(chart.track, options.field);
    if (!field) {
      // The extent is computed again for the message alone. From 180 degrees up a figure would say
      // little, so the words "across the sky" stand in its place.
      const double extent = ExtentOfTrack(chart.track).width;
      CommandMessage(kSyntax, err) << "the track of " << chart.comet << " reaches "
                                   << (extent >= 180 ? std::string("across the sky")
                                                     : FormatReal(extent, 0, 1) + " degrees")
                                   << ", more than the " << FormatReal(kMostFieldWidth, 0, 0)
                                   << " a chart can show: take fewer positions (--count) or a shorter --step\n";
      return 1;
    }
    chart.field = *field;
    // The track has been moved into the chart by now, so the text is made from chart.track;
    // computed.track no longer holds it.
    chart.positions = PositionsText(chart.track, series);
    // A narrow --field can miss every position, for instance when two positions lie far apart on
    // either side of the centre. Such a chart would show stars without the comet, so it is refused
    // before the catalogues are read.
    if (PositionsInFrame(chart) == 0) {
      CommandMessage(kSyntax, err) << "nothing to draw: no position of " << chart.comet << " lies in a field of "
                                   << FormatReal(chart.field.width, 0, 1) << " degrees; widen --field\n";
      return 1;
    }

    // The stars stand where they are at the middle of the track.
    const double middle = (chart.track.front().mjd + chart.track.back().mjd) / 2;
    // J2000.0 is 1 January 2000 at 12 h, MJD 51544.5. A track whose middle is MJD 60283 gives
    // 8738.5 / 365.25, about 23.92 Julian years of proper motion. The value must be set before
    // ReadChartSky, which receives it with the other choices.
    options.sky.years = (middle - MjdFromDate(1, 1, 2000, 12)) / 365.25;
    options.sky.cache_folder = cache_folder;
    // CatalogueError is the one exception handled here; others pass through to the caller.
    try {
      chart.sky = ReadChartSky(catalogue_folder, chart.field, options.sky);
    } catch (const CatalogueError& error) {
      CommandMessage(kSyntax, err) << error.what() << "\n";
      // The advice to install the package is given when a file is absent. For a damaged or
      // unreadable file the error's own text has to suffice.
      if (error.missing)
        CommandMessage(kSyntax, err) << "the star and deep-sky catalogues come from the Debian package "
                                     << kStellariumPackage << ": install it with  sudo apt-get install "
                                     << kStellariumPackage << "\n";
      return 1;
    }

    // Said before the picture is written, so the warning appears even if the writing then fails.
    SayDamage(chart.sky, err);

    // WritePicture gets err for its own messages, so a failure needs nothing more here than the
    // status. The summary below goes to out and appears only after the file has been written.
    if (!WritePicture(kSyntax, FinderChartPicture(chart), *options.svg, err)) return 1;
    // The file name is shown as the user typed it, so it passes through TerminalSafe first. The
    // width has one decimal below 10 degrees and none from there on: 7.5 stays 7.5, while 12 is
    // written without a fraction.
    out << chart.comet << " in " << TerminalSafe(*options.svg) << ": " << chart.positions << ", "
        << PositionsInFrame(chart) << " in the field of "
        << FormatReal(chart.field.width, 0, chart.field.width < 10 ? 1 : 0) << " degrees; "
        << Plural(chart.sky.stars.size(), "star", "stars") << " to magnitude " << FormatReal(chart.sky.limit, 0, 1)
        << ", " << Plural(chart.sky.objects.size(), "deep-sky object", "deep-sky objects") << " to "
        << FormatReal(chart.sky.object_limit, 0, 1) << "\n";
    return 0;
  }
}

// Binds the command to the installed catalogue folder and the user's cache folder; the rest of the
// work, and the exit status, are DrawChartCommand's.
int RunChartCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  return DrawChartCommand(arguments, out, err, kStellariumFolder, ChartCacheFolder());
}
