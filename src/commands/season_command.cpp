// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/season_command.h"

#include <functional>
#include <ostream>
#include <set>
#include <utility>

#include "analysis/light_curve.h"
#include "analysis/season_picture.h"
#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "astro/time_scales.h"
#include "commands/comet_observations.h"
#include "commands/comet_operand.h"
#include "commands/data_files.h"
#include "commands/option_values.h"
#include "commands/planning.h"
#include "ephemeris/comet_season.h"
#include "ephemeris/elements_age.h"
#include "ephemeris/request.h"
#include "ephemeris/twilight.h"
#include "observations/observation_record.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"

namespace {

// Prints one comet's season as a night-by-night table or CSV, with an SVG picture on request.
// RunSeasonCommand fills an Options through TakeOption, settles the span of nights, loads the site
// and the elements, picks the comet and has SeasonOf compute one SeasonNight per night. That one
// vector then feeds the picture, the rows and the closing line about the windows, so the three
// agree. The picture comes before the rows: when it fails, the command ends with status 1 and
// nothing of the table has gone to standard output. Warnings and refusals go to the error stream
// under the name in kSyntax.
constexpr char kUsage[] = "Usage: orbivex-season [OPTION]... COMET   (orbivex-season --help explains it)\n";

// The help stands in four pieces because CometPictureHelp sets shared text between them: what
// COMET is after this one, the site's and the elements file's options with --two-body after
// kHelpOptions, and the sentence on where those come from after kHelpEnd.
constexpr std::string_view kHelpStart =
    "Usage: orbivex-season [OPTION]... COMET\n"
    "\n"
    "Plans the apparition of one comet of the ORBIVEX elements file night by\n"
    "night. Each night from --from to --to is judged as orbivex-tonight judges\n"
    "it: the comet is followed through the dark hours, from the evening to the\n"
    "morning limit of twilight (astronomical unless --twilight says otherwise),\n"
    "computed as \" Calculate Ephemerides \" computes a position. A row gives\n"
    "the night's best moment (UT), the comet's highest point in the dark hours,\n"
    "with its altitude; From, Until and Hours, when around it the comet stands\n"
    "at least --min-altitude high (0 hours when it never does); and at the best\n"
    "moment the magnitude by the elements' law, the elongation from the Sun, the\n"
    "Moon's lit part and its distance from the comet. The last line names the\n"
    "first and the last night with a window and the night of the longest.\n"
    "\n";

// The defaults and ranges here are plain text, tied to nothing: 120 nights repeats kDefaultNights,
// and astronomical twilight and 10 degrees repeat the initial values of NightChoices. A change
// there needs the same change here.
constexpr std::string_view kHelpOptions =
    "      --from YYYY-MM-DD     the date on which the first night begins\n"
    "                            (default: today)\n"
    "      --to YYYY-MM-DD       that of the last night, at most two years after\n"
    "                            --from (default: 120 nights in all)\n"
    "      --twilight WHICH      the limits of the dark hours: astronomical,\n"
    "                            nautical or civil twilight (the Sun 18, 12 or 6 deg\n"
    "                            below the horizon) or DEG, the Sun DEG below it,\n"
    "                            0 to 90 (default astronomical)\n"
    "      --min-altitude DEG    the least altitude of the window, -90 to 90\n"
    "                            (default 10)\n"
    "      --svg FILE            also draw the season into the SVG picture FILE (a\n"
    "                            name that ends in .svg), which any web browser\n"
    "                            shows\n"
    "      --observations NAME   the observations file NAME.dat whose estimates of\n"
    "                            the comet the picture draws (1 to 8 characters,\n"
    "                            no extension)\n";

// --csv is a shared option, but its help line stands here because the shared lines for a command
// that writes a file cover just the site, the elements file and --two-body. The empty line at the
// end sets off the sentence that CometPictureHelp puts next.
constexpr std::string_view kHelpEnd =
    "      --csv                 comma-separated values with a header line\n"
    "  -h, --help                show this help and exit\n"
    "      --version             show the version and exit\n"
    "\n";

// "So is" continues the sentence on where the site and the elements file come from, so this piece
// makes sense only directly after it. The list of columns repeats the header line that CsvRows
// writes; the two have to change together.
constexpr std::string_view kHelpAfterSite =
    "\n"
    "So is the observations file (without that file: Vds.dat); without one the\n"
    "picture shows no estimates. Nothing is written but the picture of --svg,\n"
    "made beside FILE and put in its place once complete.\n"
    "\n"
    "A night runs from the Sun's highest point on its date to the next. In a\n"
    "night without darkness, as in summer at high latitudes, the Sun's lowest\n"
    "point stands for the dark hours and the row says \"no darkness\"; in a day\n"
    "dark throughout (the polar night) the comet is followed from noon to noon\n"
    "and the row says \"dark all day\".\n"
    "\n"
    "The picture: above, each night's dark hours between the limits of the\n"
    "twilight, local time up the side, the comet's window in them as a band and\n"
    "its best moment as a line inside it; in the middle, the magnitude by the\n"
    "elements' law with your own estimates of the comet over it, each observer\n"
    "in the mark orbivex-lightcurve gives him; below, the Moon's lit part and its\n"
    "distance from the comet.\n"
    "\n"
    "With --csv the columns are\n"
    "  date,best_time_ut,best_altitude_degrees,visible_from_ut,visible_until_ut,\n"
    "  window_hours,magnitude,elongation_degrees,moon_percent,\n"
    "  moon_distance_degrees,darkness,twilight_degrees\n"
    "the times as YYYY-MM-DD HH:MM, the window's empty when there is none;\n"
    "darkness is dark, none or all day, twilight_degrees the Sun's depth below\n"
    "the horizon at the limits. The last line then goes to standard error.\n"
    "\n"
    "Examples:\n"
    "  orbivex-season tsuchinshan\n"
    "  orbivex-season --from 2020-07-01 --to 2020-08-31 --twilight nautical 2020F3\n"
    "  orbivex-season --from 2024-09-01 --to 2024-12-31 --svg a3.svg \"C/2023 A3\"\n"
    "  orbivex-season --csv --from 2025-01-01 --to 2025-12-31 '#0' > year.csv\n"
    "\n"
    "Exit status: 0 when the table was printed (one without a window too), 1 when\n"
    "a file could not be read or written or the elements file holds no such\n"
    "comet, 2 for a wrong command line, --to before --from or more than two years\n"
    "after it, or a COMET that names more than one comet.\n";

// The count 6 has to be written out, since a braced list gives the template nothing to deduce it
// from. The six shared options follow these six, which makes twelve. Each option added here also
// needs its own branch in TakeOption, above the last one.
constexpr auto kOptions = WithPlanningOptions<6>(
    {{kFromOption, kToOption, kTwilightOption, kMinAltitudeOption, kSvgOption, kObservationsOption}});
constexpr CommandSyntax kSyntax{"orbivex-season", kUsage, kOptions, 1};

// What --to is when only --from is given: 120 nights in all.
constexpr int kDefaultNights = 120;

// Empty dates mean "not given" and get their defaults in RunSeasonCommand, not here, because the
// default of --to counts from whatever --from turns out to be. An empty `svg` means that no
// picture is asked for, and an empty `comet` ends the command.
struct Options {
  PlanningChoices planning;
  std::optional<CalendarDate> from, to;
  NightChoices night;
  std::optional<std::string> svg;           // as typed
  std::optional<std::string> observations;  // code page 437
  std::optional<std::string> comet;         // code page 437
};

// Takes one option or the operand into `options`; false means refused, with the reason already
// said on `err`. Each shared taker answers nothing for an option that is not its own, which passes
// it on to the next test. The COMET operand is caught by the first of them.
bool TakeOption(std::string_view option, std::string_view value, Options& options, std::ostream& err) {
  if (const std::optional<bool> taken =
          TakePlanningOptionOrComet(kSyntax, option, value, options.planning, options.comet, err))
    return *taken;
  // One branch serves both dates, with the reference choosing the field. Whether --to lies before
  // --from cannot be judged here, as the other date may still come; NightsAskedFor does that after
  // the whole line is read.
  if (option == kFromOption.name || option == kToOption.name) {
    std::optional<CalendarDate>& date = option == kFromOption.name ? options.from : options.to;
    date = DateValue(kSyntax, option, value, err);
    return date.has_value();
  }
  if (const std::optional<bool> taken = TakeNightOption(kSyntax, option, value, options.night, err)) return *taken;
  if (option == kObservationsOption.name) {
    options.observations = DataFileNameValue(kSyntax, option, value, "observations file", err);
    return options.observations.has_value();
  }
  // What is left at this point is --svg, so its name is not tested. An option listed in kOptions
  // without a branch above would end up here and be read as the name of a picture.
  options.svg = SvgFileValue(kSyntax, option, value, err);
  return options.svg.has_value();
}

// Hour 0 of the date, so that the difference of two dates is a whole number of days and
// NightsAskedFor can turn it into a count without rounding.
double DateMjd(const CalendarDate& date) { return MjdFromDate(date.day, date.month, date.year, 0); }

// The nights asked for, from the first to the last; nothing after saying on
// `err` why they are none: --to before --from, or more than two years on.
std::optional<int> NightsAskedFor(const CalendarDate& from, const CalendarDate& to, std::ostream& err) {
  const double first = DateMjd(from), last = DateMjd(to);
  // Equal dates pass: they ask for a single night.
  if (last < first) {
    CommandMessage(kSyntax, err) << "--to " << IsoDate(to) << " is before --from " << IsoDate(from)
                                 << ": no night is in between\n"
                                 << kUsage;
    return std::nullopt;
  }
  // The same day and month two years on is still accepted: from 2025-01-01 the latest --to is
  // 2027-01-01, which makes 731 nights. The cast brings the sum, an int by promotion, back to the
  // width of a year.
  if (last > MjdFromDate(from.day, from.month, static_cast<std::int16_t>(from.year + 2), 0)) {
    CommandMessage(kSyntax, err) << "--to " << IsoDate(to) << " is more than two years after --from " << IsoDate(from)
                                 << ": plan at most two years at a time\n"
                                 << kUsage;
    return std::nullopt;
  }
  // Both end dates count, hence the 1: 2025-01-01 to 2025-12-31 is 364 days apart and gives 365
  // nights. The result is therefore at least 1, which RunSeasonCommand needs when it takes the
  // first and the last night of the season.
  return static_cast<int>(last - first) + 1;
}

// What the night's darkness is in the CSV, and what a night without
// darkness and a day dark throughout say at the end of their row.
struct Darkness {
  // `word` fills the darkness column of the CSV, which is written for each night; `remark` is for
  // the table and is empty for an ordinary night. Both view string literals, so they stay valid
  // after DarknessOf returns.
  std::string_view word, remark;
};
// The switch names each kind and has no default, which lets a compiler warn when a kind is added
// and forgotten here. An ordinary dark night leaves the switch and gets the word without a remark.
Darkness DarknessOf(const NightHours& hours) {
  switch (hours.kind) {
    case NightHours::Kind::kBright:
      return {"none", "no darkness"};
    case NightHours::Kind::kDarkAllDay:
      return {"all day", "dark all day"};
    case NightHours::Kind::kDark:
      break;
  }
  return {"dark", {}};
}

// "HH:MM" of an instant, as orbivex-tonight shows From and Until.
void AppendUtTime(std::string& text, double mjd) { text += IsoDateAndTime(mjd).substr(11); }

// The headings end where the numbers of TableRows end, 80 columns in all. The widths there add up
// as 10 for the date, 2 + 16 for the best moment, 6, 2 + 5, 2 + 5, 7, 6, 7, 5 with the percent
// sign, and 6. A width changed in one place has to be changed in the other.
constexpr std::string_view kTableHeader =
    "Night       Best (UT)         Alt.  From   Until  Hours  Mag. Elong.  Moon Dist.";

std::string TableRows(const std::vector<SeasonNight>& nights) {
  std::string rows;
  // The longest usual row is 80 columns, two spaces, the 12 letters of "dark all day" and the line
  // end, 95 characters, so 96 a night avoids growing the string on the way.
  rows.reserve(nights.size() * 96);
  for (const SeasonNight& n : nights) {
    AppendIsoDate(rows, n.date);
    rows += "  ";
    AppendIsoDateAndTime(rows, n.best_mjd);
    AppendReal(rows, n.best.altitude, 6, 1);
    // The ends of the window are shown only when the best moment is high enough. Otherwise 14
    // blanks take their place, two gaps of 2 and two times of 5, and the columns after them stay
    // in line.
    if (n.best.high_enough) {
      rows += "  ";
      AppendUtTime(rows, n.from_mjd);
      rows += "  ";
      AppendUtTime(rows, n.until_mjd);
    } else {
      rows.append(14, ' ');
    }
    AppendReal(rows, n.WindowHours(), 7, 1);
    AppendReal(rows, n.best.magnitude, 6, 1);
    AppendReal(rows, n.elongation, 7, 1);
    AppendReal(rows, n.moon_percent, 5, 0);
    rows += '%';
    AppendReal(rows, n.moon_distance, 6, 0);
    // The remark goes past the 80 columns of the header, so a night that has one does not shift
    // the others.
    if (const std::string_view remark = DarknessOf(n.hours).remark; !remark.empty()) {
      rows += "  ";
      rows += remark;
    }
    rows += '\n';
  }
  return rows;
}

// Builds the CSV in one string, the header line first. Times carry their date here, unlike in the
// table, because a window can run past midnight UT.
std::string CsvRows(const std::vector<SeasonNight>& nights, double twilight) {
  std::string rows =
      "date,best_time_ut,best_altitude_degrees,visible_from_ut,visible_until_ut,window_hours,magnitude,"
      "elongation_degrees,moon_percent,moon_distance_degrees,darkness,twilight_degrees\n";
  rows.reserve(nights.size() * 128);
  // The depth is the same for the whole season, so its text is made once and repeated in each row.
  const std::string depth = DepthText(twilight);
  // Adds the number and the comma after it. The fields written without this helper have to add
  // their own comma, and the last one ends with the line end instead.
  const auto number = [&](double x, int decimals) {
    AppendCsvNumber(rows, x, decimals);
    rows += ',';
  };
  for (const SeasonNight& n : nights) {
    AppendIsoDate(rows, n.date);
    rows += ',';
    AppendIsoDateAndTime(rows, n.best_mjd);
    rows += ',';
    number(n.best.altitude, 6);
    if (n.best.high_enough) {
      AppendIsoDateAndTime(rows, n.from_mjd);
      rows += ',';
      AppendIsoDateAndTime(rows, n.until_mjd);
    } else {
      // Without a window this one comma stands between the two empty times, and the comma after
      // the branch closes the second. The row then reads altitude, three commas, hours, and keeps
      // its twelve fields.
      rows += ',';
    }
    rows += ',';
    number(n.WindowHours(), 4);
    number(n.best.magnitude, 4);
    number(n.elongation, 6);
    number(n.moon_percent, 4);
    number(n.moon_distance, 4);
    rows += DarknessOf(n.hours).word;
    rows += ',';
    rows += depth;
    rows += '\n';
  }
  return rows;
}

// The last line: the first, the last and the longest window, or that there
// is none.
std::string WindowsLine(const std::vector<SeasonNight>& nights, const std::string& comet, double min_altitude,
                        double twilight) {
  // The limit is worded once for both answers, for example "at least 10.0 deg high" for the
  // default.
  const std::string high = "at least " + FormatReal(min_altitude, 0, 1) + " deg high";
  // The windows come back as positions in `nights`, so they hold for this vector and its order
  // alone. Only `first` is tested: the code below relies on `last` and `longest` being set
  // whenever it is.
  const SeasonWindows windows = WindowsOf(nights);
  if (!windows.first)
    return "No window: " + comet + " is never " + high + " in the dark hours of " + TwilightKind(twilight) +
           " twilight in these " + Plural(nights.size(), "night", "nights");
  const SeasonNight& longest = nights[*windows.longest];
  return "Window " + high + ": first night " + IsoDate(nights[*windows.first].date) + ", last " +
         IsoDate(nights[*windows.last].date) + "; the longest " + IsoDate(longest.date) + ", " +
         FormatReal(longest.WindowHours(), 0, 1) + " h";
}

}  // namespace

// Runs in stages, each of which may end the command with its status: the command line and the span
// (2) before any data file is read, then the elements (1), the comet (the status FindComet gives),
// the picture (1), and last the output.
int RunSeasonCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Options options;
  if (const std::optional<int> done =
          ReadCommandLineOrAnswer(kSyntax, arguments, options, TakeOption,
                                  CometPictureHelp(kHelpStart, kHelpOptions, kHelpEnd, kHelpAfterSite), out, err))
    return *done;
  // The command line reader lets a line without an operand through, so the missing comet is caught
  // here.
  if (!options.comet) {
    CommandMessage(kSyntax, err) << "which comet? COMET is missing\n" << kUsage;
    return 2;
  }
  // --from is settled first, as the default of --to depends on it. That default is 119 days later,
  // which NightsAskedFor counts as 120 nights. A --to that lies before today, given without
  // --from, is refused like any other reversed span.
  const CalendarDate from = options.from.value_or(Today());
  const std::optional<int> nights = NightsAskedFor(from, options.to.value_or(DateAfter(from, kDefaultNights - 1)), err);
  if (!nights) return 2;

  const std::optional<PlanningData> data = LoadPlanningData(kSyntax, options.planning, err);
  if (!data) return 1;
  // `record` is a position in data->comets, and `comet` below refers into that vector, which
  // `data` keeps unchanged until the command returns.
  const FoundComet found = FindComet(kSyntax, data->comets, *options.comet, err);
  if (!found.record) return found.status;
  const CometRecord& comet = data->comets[*found.record];
  const std::string title = CometTitle(comet);
  const OrbitSetup orbit = OrbitSetupFrom(comet, options.planning.motion);
  // A comet without a magnitude law is still planned, since the user asked for it by name;
  // orbivex-tonight leaves such records out of its list. The note explains why the magnitudes then
  // follow the distance from the Earth alone.
  if (comet.magnitude_m0 == 0 && comet.magnitude_n == 0)
    CommandMessage(kSyntax, err) << title
                                 << " has no magnitude parameters (M0 and N both 0): its magnitudes are"
                                    " 5 log Delta alone\n";

  // Each warning of the computation once, however many nights give it.
  std::set<std::string, std::less<>> said;
  // The insertion succeeds only for a text not yet in `said`, and just then is it passed on. Texts
  // are compared whole, so two warnings that differ in a single number are both shown. SeasonOf
  // and the note on the elements' age share this filter.
  const auto message = [&](std::string_view text) {
    if (said.insert(std::string(text)).second) ComputationMessages(kSyntax, err)(text);
  };
  const std::vector<SeasonNight> season =
      SeasonOf(orbit, from, *nights, data->site, options.night.twilight, options.night.min_altitude, message);
  // The watch carries its state from night to night, so it is made outside the loop. Covers is
  // asked in Terrestrial Time, hence the conversion of the evening, while the age is judged on the
  // evening as it stands. In a two-body run each night goes to the age check.
  ElementsAgeWatch age{orbit.epoch, {}};
  // A night that the comet's motion under the planets covers needs no note.
  for (const SeasonNight& night : season)
    if (!(orbit.motion && orbit.motion->Covers(TerrestrialMjd(night.hours.evening))))
      if (const std::optional<std::string> note = NoteOnce(age, night.hours.evening)) message(*note);

  if (options.svg) {
    std::vector<LightCurvePoint> estimates;
    // ReadCometPoints is handed no file name, so the name from the command line has to be in force
    // before the path is built and the file read.
    if (options.observations) ObservationsFileName = *options.observations;
    const std::string observations_file = ObservationsFilePath("", ObservationsFileName);
    // A file named on the command line is read without asking whether it exists, so that its
    // absence is answered as a reading error. The file used by default may be missing, which costs
    // the picture its estimates and nothing more.
    if (options.observations || FileNameExists(observations_file)) {
      // The empty handler means that observations left out of the estimates are passed over
      // without a message.
      std::optional<std::vector<LightCurvePoint>> points = ReadCometPoints(
          kSyntax, orbit, ObservationsOfComet(*options.comet, comet), [](const LeftOutObservation&) {}, err);
      if (!points) return 1;
      estimates = std::move(*points);
    } else {
      CommandMessage(kSyntax, err) << "no observations file " << Cp437ToUtf8(ResolveFileName(observations_file))
                                   << " here: the picture shows no estimates\n";
    }
    // The same site, twilight and least altitude that SeasonOf was given, so that the limits the
    // picture shows are those its nights were judged by.
    const SeasonSetting setting{data->site, options.night.twilight, options.night.min_altitude};
    if (!WritePicture(kSyntax, SeasonPicture(comet, orbit, season, std::move(estimates), setting), *options.svg, err))
      return 1;
  }

  const std::string windows = WindowsLine(season, title, options.night.min_altitude, options.night.twilight);
  // Standard output gets the header and the rows alone, so that it can be redirected into a file
  // and read as CSV; the closing line goes to the error stream. A season without a window ends
  // with 0 in either form.
  if (options.planning.csv) {
    out << CsvRows(season, options.night.twilight);
    CommandMessage(kSyntax, err) << windows << "\n";
    return 0;
  }
  const ObservingSite& site = data->site;
  // The dates in the heading are read from the computed nights, not from the options, so they also
  // show the defaults. File names are kept in code page 437 and turned into UTF-8 just for
  // printing.
  out << title << ": " << Plural(season.size(), "night", "nights") << ", " << IsoDate(season.front().date) << " to "
      << IsoDate(season.back().date) << ", elements from "
      << Cp437ToUtf8(ResolveFileName(ElementsFilePath("", ElementsFileName))) << "\n"
      << "Latitude " << FormatReal(site.latitude, 0, 2) << ", longitude " << FormatReal(site.longitude, 0, 2)
      << " (positive to the west); the dark hours of " << TwilightKind(options.night.twilight) << " twilight\n"
      << "Best: the highest point in the dark hours; From, Until, Hours: at least "
      << FormatReal(options.night.min_altitude, 0, 1) << " deg high\n"
      << "Magnitude, elongation and Moon (its lit part and distance from the comet) at the best moment\n\n"
      << kTableHeader << "\n"
      << TableRows(season) << "\n"
      << windows << "\n";
  return 0;
}
