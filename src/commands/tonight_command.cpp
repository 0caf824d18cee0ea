// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/tonight_command.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "astro/horizon.h"
#include "astro/moon.h"
#include "astro/time_scales.h"
#include "commands/option_values.h"
#include "commands/planning.h"
#include "ephemeris/comet_night.h"
#include "ephemeris/elements_age.h"
#include "ephemeris/position.h"
#include "ephemeris/request.h"
#include "ephemeris/twilight.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"

namespace {

// Lists the comets worth observing in one night, brightest first, as a table or as CSV.
// RunTonightCommand works out the night, its sky and the Moon once, then sends each record with a
// magnitude law through FollowThroughNight, which answers with a CometNight for a comet to be
// listed and with nothing for the others. The answers are gathered as Listed rows, sorted by their
// magnitude at the evening limit and written by WriteTable or WriteCsv. DescribeNight words the
// heading for the kind of night, and its first lines become a message when CSV is asked for.
constexpr char kUsage[] = "Usage: orbivex-tonight [OPTION]...   (orbivex-tonight --help explains it)\n";

// ReadPlanningCommandLine prints the lines of the shared options between this piece and the next,
// which is why --lat, --file or --csv are not here. The figures are typed by hand and have to
// follow the code: 12 from Options, -30 to 40 from kMagnitudeRange, 10 from NightChoices.
constexpr std::string_view kHelpStart =
    "Usage: orbivex-tonight [OPTION]...\n"
    "\n"
    "Lists the comets of the ORBIVEX elements file that are worth looking at in the\n"
    "night that starts on a date: each comet is followed through the dark hours,\n"
    "from the evening to the morning limit of twilight (astronomical unless\n"
    "--twilight says otherwise: the Sun 18 deg below the horizon), and listed when\n"
    "at its highest point there it stands at least --min-altitude high and is of\n"
    "--limit or brighter; brightest first. Each comet is computed as\n"
    "\" Calculate Ephemerides \" computes a position.\n"
    "\n"
    "      --date YYYY-MM-DD     the date on which the night begins (default: today)\n"
    "      --limit MAG           the faintest magnitude listed, -30 to 40\n"
    "                            (default 12)\n"
    "      --min-altitude DEG    the least altitude in the dark hours, -90 to 90\n"
    "                            (default 10)\n"
    "      --twilight WHICH      the limits of the dark hours: astronomical,\n"
    "                            nautical or civil twilight (the Sun 18, 12 or 6 deg\n"
    "                            below the horizon) or DEG, the Sun DEG below it,\n"
    "                            0 to 90 (default astronomical)\n";

// MotionHelpBefore puts the paragraph on how the comets move before this text. The column names
// repeat the header line of WriteCsv, fourteen of them in the same order, and have to change with
// it.
constexpr std::string_view kHelpEnd =
    "\n"
    "The magnitude, R.A. and declination (2000.0), the elongation from the Sun\n"
    "and the Moon's lit part are those at the evening limit. Best is the moment\n"
    "(UT) of the comet's highest point in the dark hours, with its altitude; From\n"
    "and Until say when around it the comet stands at least --min-altitude high\n"
    "(the limits of twilight when it already does, or still does, there). A\n"
    "record without a magnitude law (M0 and N both 0, as orbivex-import stores a\n"
    "comet that has no magnitude parameters) is left out. The night runs from the\n"
    "Sun's highest point on the date to the next. In a night without darkness, as\n"
    "in summer at high latitudes, the first line says so and the Sun's lowest\n"
    "point of the night stands for the dark hours; in a day dark throughout (the\n"
    "polar night) it says that, and the comets are followed from noon to noon\n"
    "(with --csv both are said on standard error). Standard error also says how\n"
    "many comets are on the orbit of their elements alone (--two-body, or beyond\n"
    "the planets' table of 1900 to 2100) more than a year from its epoch.\n"
    "\n"
    "With --csv the columns are\n"
    "  name,designation,magnitude,ra_hours,dec_degrees,elongation_degrees,\n"
    "  altitude_evening_degrees,altitude_morning_degrees,moon_percent,\n"
    "  best_time_ut,best_altitude_degrees,visible_from_ut,visible_until_ut,\n"
    "  twilight_degrees\n"
    "the times as YYYY-MM-DD HH:MM; twilight_degrees is the Sun's depth below\n"
    "the horizon at the limits of the dark hours (18 for astronomical twilight).\n"
    "\n"
    "Examples:\n"
    "  orbivex-tonight\n"
    "  orbivex-tonight --date 2024-10-20 --limit 10 --min-altitude 15\n"
    "  orbivex-tonight --twilight nautical --lat -33.9 --lon -18.4 --ut-correction -2\n"
    "  orbivex-tonight --csv --lat 40.4 --lon 3.7 --ut-correction -2 > tonight.csv\n"
    "\n"
    "Exit status: 0 when the list was printed (an empty one too), 1 when the\n"
    "elements file could not be read, 2 for a wrong command line.\n";

// Four options of its own and the six shared ones. --date is spelt again in TakeOption, so a new
// spelling has to go into both places.
constexpr auto kOptions =
    WithPlanningOptions<4>({{{"--date", true}, {"--limit", true}, kMinAltitudeOption, kTwilightOption}});
constexpr CommandSyntax kSyntax{"orbivex-tonight", kUsage, kOptions, 0};

// The range of --limit, with both ends allowed. It bounds what can be asked for, not the
// magnitudes that are computed.
constexpr ClosedRange kMagnitudeRange{-30, 40};

// `planning` has to keep its name, as the template ReadPlanningCommandLine puts the shared choices
// into options.planning. `limit` is the faintest magnitude listed; a larger number lets fainter
// comets in.
struct Options {
  PlanningChoices planning;
  std::optional<CalendarDate> date;
  double limit = 12;
  NightChoices night;
};

// Sees only what ReadPlanningCommandLine has not taken as a shared option. False means refused,
// after a message on `err`. --limit is the last possibility and is not tested by name, so a
// further option needs its branch above it.
bool TakeOption(std::string_view option, std::string_view value, Options& options, std::ostream& err) {
  if (option == "--date") {
    options.date = DateValue(kSyntax, option, value, err);
    return options.date.has_value();
  }
  if (const std::optional<bool> taken = TakeNightOption(kSyntax, option, value, options.night, err)) return *taken;
  const std::optional<double> limit = RealValue(kSyntax, option, value, kMagnitudeRange, err);
  // A refused value leaves the default in place, and the false returned after it ends the reading.
  if (limit) options.limit = *limit;
  return limit.has_value();
}

// One row of the list. `comet` points into the records of the PlanningData, which must outlive the
// list and must not grow or be reordered while it is in use; `night` is held by value, so sorting
// moves whole rows.
struct Listed {
  const CometRecord* comet;
  CometNight night;
};

// A record that gives no magnitude law: the importer stores both parameters
// as 0 for a comet without them, and 5 log delta alone would put it at the
// top of every list.
bool HasMagnitudeLaw(const CometRecord& comet) { return comet.magnitude_m0 != 0 || comet.magnitude_n != 0; }

// --- Output -------------------------------------------------------------------

// "14 10.3" for hours, "+02 15" for degrees, rounded; built by appending,
// which g++ 12 -O3 does not take for an overlapping copy as it does a chain
// of +.
std::string HoursAndMinutes(double hours) {
  // Rounds once, to tenths of a minute, and splits afterwards, so the minutes cannot come out as
  // 60.0. For 14.1717 hours that is 8503 tenths: 8503 / 600 is 14, the remaining 103 give 10
  // minutes and 3 tenths, "14 10.3". The remainder of 24 hours turns 23.99999, rounded up to 14400
  // tenths, into "00 00.0". Hours below zero are not provided for, as % keeps their sign.
  const long tenths = std::lround(hours * 600) % (24 * 600);
  std::string text = ZeroPadded(tenths / 600, 2);
  text += ' ';
  text += ZeroPadded(tenths % 600 / 10, 2);
  text += '.';
  text += std::to_string(tenths % 10);
  return text;
}

// The sign is written apart from the digits, because -0.5 degrees has 0 whole degrees and would
// lose it: it becomes "-00 30". An angle that rounds to 0 minutes gets a plus, so -0.004 is "+00
// 00". 2.25 degrees are 135 minutes, "+02 15".
std::string DegreesAndMinutes(double degrees) {
  const long minutes = std::lround(std::fabs(degrees) * 60);
  std::string text(1, degrees < 0 && minutes != 0 ? '-' : '+');
  text += ZeroPadded(minutes / 60, 2);
  text += ' ';
  text += ZeroPadded(minutes % 60, 2);
  return text;
}

// A stored text padded in its own characters, so that the columns line up
// whatever UTF-8 makes of them.
std::string Column(std::string_view stored, std::size_t width) { return Cp437ToUtf8(PadRight(Trimmed(stored), width)); }

// Lined up with the widths in WriteTable, 106 columns in all: names padded to 22 and 12, then the
// numbers, with each heading placed over its column.
constexpr std::string_view kTableHeader =
    "Name                   Designation  Mag.  R.A.     Decl. Elong.  Best (UT)         Alt.  From   Until Moon";

// An instant to the minute, "2024-10-20 21:05", and its time alone.
std::string UtText(const NightSky& sky, double x) { return IsoDateAndTime(sky.Mjd(x)); }
// Drops the ten characters of the date and the space after it: "2024-10-20 21:05" becomes "21:05".
// A time after midnight UT thus shows without its new date; WriteCsv uses the full text.
std::string UtTime(const NightSky& sky, double x) { return UtText(sky, x).substr(11); }

// A row mixes two moments: magnitude, place and elongation are those of the evening limit, while
// the altitude is that of the best moment. The Moon's lit part is one value for the night and is
// the same in each row.
void WriteTable(const std::vector<Listed>& listed, const NightSky& sky, double moon_percent, std::ostream& out) {
  // An empty list gives a sentence in place of the header. It is no failure, and the command still
  // ends with 0.
  if (listed.empty()) {
    out << "No comet is bright and high enough.\n";
    return;
  }
  out << kTableHeader << "\n";
  for (const Listed& row : listed) {
    const CometPosition& p = row.night.Evening();
    // `x`, `from` and `until` are instants on the scale of `sky`, not dates, so they mean
    // something only together with the NightSky the comet was followed in.
    const BestMoment& best = row.night.best;
    out << Column(row.comet->comet_name, 22) << " " << Column(row.comet->provisional_designation, 12)
        << FormatReal(p.magnitude, 5, 1) << "  " << HoursAndMinutes(p.ra) << "  " << DegreesAndMinutes(p.dec)
        << FormatReal(p.elongation, 6, 1) << "  " << UtText(sky, best.x) << FormatReal(best.altitude, 6, 1) << "  "
        << UtTime(sky, best.from) << "  " << UtTime(sky, best.until) << FormatReal(moon_percent, 4, 0) << "%\n";
  }
}

// Unlike the table, an empty list still gets its header line, so a program that reads the CSV
// finds the columns in any case.
void WriteCsv(const std::vector<Listed>& listed, const NightSky& sky, double moon_percent, double twilight,
              std::ostream& out) {
  out << "name,designation,magnitude,ra_hours,dec_degrees,elongation_degrees,altitude_evening_degrees,"
         "altitude_morning_degrees,moon_percent,best_time_ut,best_altitude_degrees,visible_from_ut,"
         "visible_until_ut,twilight_degrees\n";
  const std::string depth = DepthText(twilight);
  for (const Listed& row : listed) {
    const CometNight& night = row.night;
    const CometPosition& p = night.Evening();
    // Names go through CsvText, as they are free text that may hold a comma. R.A. has one decimal
    // more than declination because an hour is 15 degrees: the last digits are then of about the
    // same size on the sky.
    out << CsvText(row.comet->comet_name) << ',' << CsvText(row.comet->provisional_designation) << ','
        << CsvNumber(p.magnitude, 4) << ',' << CsvNumber(p.ra, 8) << ',' << CsvNumber(p.dec, 7) << ','
        << CsvNumber(p.elongation, 6) << ',' << CsvNumber(night.evening_altitude, 6) << ','
        << CsvNumber(night.morning_altitude, 6) << ',' << CsvNumber(moon_percent, 4) << ',' << UtText(sky, night.best.x)
        << ',' << CsvNumber(night.best.altitude, 6) << ',' << UtText(sky, night.best.from) << ','
        << UtText(sky, night.best.until) << ',' << depth << '\n';
  }
}

// The two lines that say what the dark hours of the night are. In a night
// without darkness and in one dark all day the first says so; it is the
// note of --csv.
struct NightLines {
  // `first` has to make sense without `second`, and for a night that is not an ordinary dark one
  // `second` has to begin with a capital letter, which RunTonightCommand makes small when it joins
  // the two.
  std::string first, second;
};
// Turns the kind of the night and its two limits into text. The instants are worded once for the
// three cases, although a bright night uses the evening alone, as both of its limits are the Sun's
// lowest point.
NightLines DescribeNight(const NightHours& night, const CalendarDate& date, const ObservingSite& site,
                         double twilight) {
  const std::string where = "latitude " + FormatReal(site.latitude, 0, 2) + ", longitude " +
                            FormatReal(site.longitude, 0, 2) + " (positive to the west)";
  const std::string kind = TwilightKind(twilight);
  const std::string evening = IsoDateAndTime(night.evening) + " UT", morning = IsoDateAndTime(night.morning) + " UT";
  switch (night.kind) {
    case NightHours::Kind::kBright:
      return {"No " + kind + " darkness in the night of " + IsoDate(date) + " at " + where,
              "The Sun's lowest point, " + evening + ", stands for both limits"};
    case NightHours::Kind::kDarkAllDay:
      return {"Dark all day on " + IsoDate(date) + " at " + where,
              "The Sun stays below the limit of " + kind + " twilight from noon, " + evening + ", to noon, " + morning};
    case NightHours::Kind::kDark:
      break;
  }
  // An ordinary night can still lack one of its limits, as near the start or the end of the polar
  // night, when it is dark at one noon but not at the other. Each end is therefore worded by its
  // own flag, for example "Evening limit ..., still dark at noon, ...".
  const std::string start = night.evening_limit ? "Evening limit " + evening : "Dark from noon, " + evening;
  const std::string end = night.morning_limit ? "morning limit " + morning : "still dark at noon, " + morning;
  return {"Night of " + IsoDate(date) + " at " + where, start + ", " + end + " of " + kind + " twilight"};
}

}  // namespace

// Returns 2 or the reader's status for a refused line, 1 when the elements cannot be read, and 0
// once a list is printed. What holds for the whole night is computed before the loop over the
// comets, and both writers start after the sort.
int RunTonightCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Options options;
  if (const std::optional<int> done = ReadPlanningCommandLine(kSyntax, arguments, options, TakeOption, kHelpStart,
                                                              MotionHelpBefore(kHelpEnd), out, err))
    return *done;
  const CalendarDate date = options.date.value_or(Today());

  const std::optional<PlanningData> data = LoadPlanningData(kSyntax, options.planning, err);
  if (!data) return 1;
  const ObservingSite& site = data->site;
  // The hours come first, as the sky is built from them. Each comet is then followed through the
  // same `sky`, which makes the altitudes and times of the rows comparable.
  const NightHours night = NightHoursOf(date, site, options.night.twilight);
  const NightSky sky = SkyOf(night, site);
  // The evening limit has its own calendar date in UT, which can be the day after `date` at
  // western longitudes. The Moon is computed for this one, so that it belongs to the moment the
  // table names.
  const CalendarDate evening = DateFromMjd(night.evening);
  const auto message = ComputationMessages(kSyntax, err);
  const double moon_percent =
      MoonCircumstances(evening.day, evening.month, evening.year, evening.hour, site, message).moon_illuminated_percent;

  std::vector<Listed> listed;
  // Two counts for the notes: records skipped for want of a magnitude law, and comets whose
  // elements are far from this night.
  int without_law = 0;
  int far_from_epoch = 0;
  // The equinox of the R.A. and declination in the output, 2000.0 as both the help and the heading
  // of the table say.
  const double t_out = CenturiesFromEquinox(2000);
  OutputFrame frame;
  std::optional<double> frame_equinox;  // of the elements whose frame `frame` is
  for (const CometRecord& comet : data->comets) {
    if (!HasMagnitudeLaw(comet)) {
      ++without_law;
      continue;
    }
    // Puts the comet's name before a warning, as many comets are computed in one run and the text
    // alone would not tell which one is meant. It refers to the loop's record and is used only
    // within this pass.
    const auto comet_message = [&](std::string_view text) {
      CommandMessage(kSyntax, err) << Utf8Trimmed(comet.comet_name) << ": " << Utf8Trimmed(text) << "\n";
    };
    // The conic first: the motion under the planets is made only for a
    // comet that the night may show (FollowThroughNight).
    const OrbitSetup orbit = OrbitSetupFrom(comet, Motion::kTwoBody);
    const Motion motion = options.planning.motion;
    // Counts the comets that stay on the conic of their elements, because --two-body asked for it
    // or because the planets' motion does not serve at the evening, and whose epoch is far from
    // the night. The test comes before FollowThroughNight, so the count includes comets that the
    // list does not show. A record without an epoch is not counted.
    if (!(motion == Motion::kIntegrated && MovesUnderThePlanets(orbit, TerrestrialMjd(night.evening))) && orbit.epoch &&
        FarFromEpoch(*orbit.epoch, night.evening))
      ++far_from_epoch;
    // The comets of a list share the equinox of their elements, and so the frame.
    if (frame_equinox != orbit.t_eqx_elements) {
      // Made again only when the equinox differs from that of the record before. An empty optional
      // equals no value, so the first comet always gets its frame. The equinox has to be stored
      // along with the frame, or a later comet would be turned by the wrong one.
      frame = OutputFrameOf(orbit, t_out);
      frame_equinox = orbit.t_eqx_elements;
    }
    // The orbit passed in is the conic, so the motion asked for goes along separately. The pointer
    // kept in the row stays good because data->comets is not changed after loading.
    if (const std::optional<CometNight> seen =
            FollowThroughNight(orbit, motion, frame, sky, options.limit, options.night.min_altitude, comet_message))
      listed.push_back({&comet, *seen});
  }
  // A smaller magnitude is brighter, so rising order puts the brightest first. The stable sort
  // keeps comets of equal magnitude in the order of the elements file, and the output does not
  // change between runs.
  std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    return a.night.Evening().magnitude < b.night.Evening().magnitude;
  });
  // One line for the whole list instead of one per comet, since an old elements file could
  // otherwise bring a message for each of its records.
  if (far_from_epoch > 0)
    CommandMessage(kSyntax, err) << "the elements of "
                                 << Plural(static_cast<std::size_t>(far_from_epoch), "comet", "comets")
                                 << " are of an epoch more than a year from " << IsoDate(date)
                                 << ": their positions are uncertain\n";

  const NightLines lines = DescribeNight(night, date, site, options.night.twilight);
  if (options.planning.csv) {
    // The heading lines do not go into the CSV, so an unusual night is told on the error stream;
    // an ordinary one needs no word.
    if (night.kind != NightHours::Kind::kDark) {
      std::string second = lines.second;
      // The second line follows a colon here and loses its capital: 'T' less 'A' plus 'a' is 't'.
      // This needs a letter from A to Z in front, which both unusual nights give with "The
      // Sun...".
      second[0] = static_cast<char>(second[0] - 'A' + 'a');
      CommandMessage(kSyntax, err) << lines.first << ": " << second << "\n";
    }
    WriteCsv(listed, sky, moon_percent, options.night.twilight, out);
    return 0;
  }
  // In a bright night there are no dark hours to speak of, so the heading says "then", which
  // points back to the Sun's lowest point named in the line above.
  const bool bright = night.kind == NightHours::Kind::kBright;
  out << lines.first << "\n" << lines.second << "\n";
  // Repeats the limits in force, defaults included, and names the moment the magnitudes hold for.
  // That moment follows the same flag as DescribeNight: without an evening limit the dark hours
  // start at noon and the text says "the start of the dark hours".
  out << Cp437ToUtf8(ElementsFilePath("", ElementsFileName)) << ": magnitude " << FormatReal(options.limit, 0, 1)
      << " or brighter, at least " << FormatReal(options.night.min_altitude, 0, 1) << " deg high "
      << (bright ? "then" : "in the dark hours") << "\n"
      << "Magnitude, R.A., Decl. (2000.0), elongation and Moon at "
      << (bright                ? "the Sun's lowest point"
          : night.evening_limit ? "the evening limit"
                                : "the start of the dark hours")
      << "\n";
  // Said in the table form alone; with --csv the records left out are not mentioned.
  if (without_law > 0)
    out << "(" << Plural(static_cast<std::size_t>(without_law), "comet", "comets")
        << " without magnitude parameters left out)\n";
  out << "\n";
  WriteTable(listed, sky, moon_percent, out);
  return 0;
}
