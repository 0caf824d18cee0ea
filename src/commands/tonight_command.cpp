#include "commands/tonight_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "astro/moon.h"
#include "commands/option_values.h"
#include "commands/planning.h"
#include "ephemeris/position.h"
#include "ephemeris/request.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"

namespace {

constexpr char kUsage[] = "Usage: orbivex-tonight [OPTION]...   (orbivex-tonight --help explains it)\n";

constexpr std::string_view kHelpStart =
    "Usage: orbivex-tonight [OPTION]...\n"
    "\n"
    "Lists the comets of the ORBIVEX elements file that are worth looking at in the\n"
    "night that starts on a date: those of --limit or brighter that stand at least\n"
    "--min-altitude high at the evening or at the morning limit of astronomical\n"
    "twilight (the Sun 18 deg below the horizon), brightest first. Each comet is\n"
    "computed at the two limits as \" Calculate Ephemerides \" computes a position.\n"
    "\n"
    "      --date YYYY-MM-DD     the date on which the night begins (default: today)\n"
    "      --limit MAG           the faintest magnitude listed, -30 to 40 (default 12)\n"
    "      --min-altitude DEG    the least altitude at one of the limits, -90 to 90\n"
    "                            (default 10)\n";

constexpr std::string_view kHelpEnd =
    "\n"
    "The magnitude, R.A. and declination (2000.0), the elongation from the Sun\n"
    "and the Moon's lit part are those at the evening limit; the altitudes are\n"
    "given at both limits. A record without a magnitude law (M0 and N both 0, as\n"
    "orbivex-import stores a comet that has no magnitude parameters) is left out.\n"
    "In a night without astronomical darkness, as in summer at high latitudes,\n"
    "the first line says so and the Sun's lowest point of the night stands for\n"
    "both limits (with --csv this is said on standard error).\n"
    "\n"
    "With --csv the columns are\n"
    "  name,designation,magnitude,ra_hours,dec_degrees,elongation_degrees,\n"
    "  altitude_evening_degrees,altitude_morning_degrees,moon_percent\n"
    "\n"
    "Examples:\n"
    "  orbivex-tonight\n"
    "  orbivex-tonight --date 2024-10-20 --limit 10 --min-altitude 15\n"
    "  orbivex-tonight --csv --lat 40.4 --lon 3.7 --ut-correction -2 > tonight.csv\n"
    "\n"
    "Exit status: 0 when the list was printed (an empty one too), 1 when the\n"
    "elements file could not be read, 2 for a wrong command line.\n";

constexpr auto kOptions = WithPlanningOptions<3>({{{"--date", true}, {"--limit", true}, {"--min-altitude", true}}});
constexpr CommandSyntax kSyntax{"orbivex-tonight", kUsage, kOptions, 0};

constexpr ClosedRange kMagnitudeRange{-30, 40};
constexpr ClosedRange kAltitudeRange{-90, 90};

struct Options {
  PlanningChoices planning;
  std::optional<CalendarDate> date;
  double limit = 12;
  double min_altitude = 10;
};

bool TakeOption(std::string_view option, std::string_view value, Options& options, std::ostream& err) {
  if (option == "--date") {
    options.date = DateValue(kSyntax, option, value, err);
    return options.date.has_value();
  }
  const bool limit = option == "--limit";
  const std::optional<double> number = RealValue(kSyntax, option, value, limit ? kMagnitudeRange : kAltitudeRange, err);
  if (number) (limit ? options.limit : options.min_altitude) = *number;
  return number.has_value();
}

// --- The night ----------------------------------------------------------------

// The two instants (MJD, UT) at which the comets are computed.
struct Night {
  bool dark;  // false: both are the Sun's lowest point
  double evening;
  double morning;
};

// As an ephemeris request in mode E of `date` and in mode M of the next. A
// night without darkness is taken at the Sun's lowest point; so is one
// whose dates lack a limit of their own (the one night that ends a run of
// bright nights, and the polar night), since a date's limits are found only
// together.
Night NightOf(const CalendarDate& date, const ObservingSite& site) {
  const CalendarDate next = DateAfter(date, 1);
  const DarkSkyNight first = NightOfDate(date.day, date.month, date.year, site, TwilightLimits{});
  const DarkSkyNight second = NightOfDate(next.day, next.month, next.year, site, TwilightLimits{});
  if (!first.dark || !first.limits.found || !second.limits.found) {
    const double lowest =
        MjdFromDate(date.day, date.month, date.year, SunLowestPoint(date.day, date.month, date.year, site).ut);
    return {false, lowest, lowest};
  }
  return {true, MjdFromDate(date.day, date.month, date.year, first.limits.evening_limit_ut),
          MjdFromDate(next.day, next.month, next.year, second.limits.morning_limit_ut)};
}

// One instant of the night, as an ephemeris row takes it.
struct Instant {
  double t;  // Julian centuries from 2000.0
  CalendarDate date;
};

Instant InstantOf(double mjd) { return {CenturiesFromMjd(mjd), DateFromMjd(mjd)}; }

struct Seen {
  CometPosition position;
  double altitude;
};

Seen SeenAt(const OrbitSetup& orbit, const Instant& at, const ObservingSite& site, TextSink line_out) {
  const CometPosition p = CometPositionAt(orbit, at.t, CenturiesFromEquinox(2000), line_out);
  return {p, HorizonAltitude(at.date.day, at.date.month, at.date.year, at.date.hour, p.ra, p.dec, site)};
}

struct Listed {
  const CometRecord* comet;
  Seen evening;
  double morning_altitude;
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
  const long tenths = std::lround(hours * 600) % (24 * 600);
  std::string text = ZeroPadded(tenths / 600, 2);
  text += ' ';
  text += ZeroPadded(tenths % 600 / 10, 2);
  text += '.';
  text += std::to_string(tenths % 10);
  return text;
}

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

constexpr std::string_view kTableHeader =
    "Name                   Designation  Mag.  R.A.     Decl. Elong. Alt.E Alt.M Moon";

void WriteTable(const std::vector<Listed>& listed, double moon_percent, std::ostream& out) {
  if (listed.empty()) {
    out << "No comet is bright and high enough.\n";
    return;
  }
  out << kTableHeader << "\n";
  for (const Listed& row : listed) {
    const CometPosition& p = row.evening.position;
    out << Column(row.comet->comet_name, 22) << " " << Column(row.comet->provisional_designation, 12)
        << FormatReal(p.magnitude, 5, 1) << "  " << HoursAndMinutes(p.ra) << "  " << DegreesAndMinutes(p.dec)
        << FormatReal(p.elongation, 6, 1) << FormatReal(row.evening.altitude, 6, 1)
        << FormatReal(row.morning_altitude, 6, 1) << FormatReal(moon_percent, 4, 0) << "%\n";
  }
}

void WriteCsv(const std::vector<Listed>& listed, double moon_percent, std::ostream& out) {
  out << "name,designation,magnitude,ra_hours,dec_degrees,elongation_degrees,altitude_evening_degrees,"
         "altitude_morning_degrees,moon_percent\n";
  for (const Listed& row : listed) {
    const CometPosition& p = row.evening.position;
    out << CsvText(row.comet->comet_name) << ',' << CsvText(row.comet->provisional_designation) << ','
        << CsvNumber(p.magnitude, 4) << ',' << CsvNumber(p.ra, 8) << ',' << CsvNumber(p.dec, 7) << ','
        << CsvNumber(p.elongation, 6) << ',' << CsvNumber(row.evening.altitude, 6) << ','
        << CsvNumber(row.morning_altitude, 6) << ',' << CsvNumber(moon_percent, 4) << '\n';
  }
}

}  // namespace

int RunTonightCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Options options;
  if (const std::optional<int> done =
          ReadPlanningCommandLine(kSyntax, arguments, options, TakeOption, kHelpStart, kHelpEnd, out, err))
    return *done;
  const CalendarDate date = options.date.value_or(Today());

  const std::optional<PlanningData> data = LoadPlanningData(kSyntax, options.planning, err);
  if (!data) return 1;
  const ObservingSite& site = data->site;
  const Night night = NightOf(date, site);
  const Instant evening = InstantOf(night.evening);
  const Instant morning = InstantOf(night.morning);
  const auto message = ComputationMessages(kSyntax, err);
  const double moon_percent =
      MoonCircumstances(evening.date.day, evening.date.month, evening.date.year, evening.date.hour, site, message)
          .moon_illuminated_percent;

  std::vector<Listed> listed;
  int without_law = 0;
  for (const CometRecord& comet : data->comets) {
    if (!HasMagnitudeLaw(comet)) {
      ++without_law;
      continue;
    }
    const auto comet_message = [&](std::string_view text) {
      CommandMessage(kSyntax, err) << Utf8Trimmed(comet.comet_name) << ": " << Utf8Trimmed(text) << "\n";
    };
    const OrbitSetup orbit = OrbitSetupFrom(comet);
    const Seen at_evening = SeenAt(orbit, evening, site, comet_message);
    const Seen at_morning = night.dark ? SeenAt(orbit, morning, site, comet_message) : at_evening;
    const auto worth_it = [&](const Seen& seen) {
      return seen.position.magnitude <= options.limit && seen.altitude >= options.min_altitude;
    };
    if (worth_it(at_evening) || worth_it(at_morning)) listed.push_back({&comet, at_evening, at_morning.altitude});
  }
  std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    return a.evening.position.magnitude < b.evening.position.magnitude;
  });

  const std::string where = "latitude " + FormatReal(site.latitude, 0, 2) + ", longitude " +
                            FormatReal(site.longitude, 0, 2) + " (positive to the west)";
  const std::string no_night = "No astronomical darkness in the night of " + IsoDate(date) + " at " + where;
  const std::string lowest = "the Sun's lowest point, " + IsoDateAndTime(night.evening) + " UT, stands for both limits";
  if (options.planning.csv) {
    if (!night.dark) CommandMessage(kSyntax, err) << no_night << ": " << lowest << "\n";
    WriteCsv(listed, moon_percent, out);
    return 0;
  }
  if (night.dark) {
    out << "Night of " << IsoDate(date) << " at " << where << "\n"
        << "Evening limit " << IsoDateAndTime(night.evening) << " UT, morning limit " << IsoDateAndTime(night.morning)
        << " UT\n";
  } else {
    out << no_night << "\n"
        << "The" << lowest.substr(3) << "\n";
  }
  out << Cp437ToUtf8(ElementsFilePath("", ElementsFileName)) << ": magnitude " << FormatReal(options.limit, 0, 1)
      << " or brighter, at least " << FormatReal(options.min_altitude, 0, 1) << " deg high "
      << (night.dark ? "at one of the limits" : "then") << "\n"
      << "Magnitude, R.A., Decl. (2000.0), elongation and Moon at "
      << (night.dark ? "the evening limit" : "the Sun's lowest point") << "\n";
  if (without_law > 0)
    out << "(" << Plural(static_cast<std::size_t>(without_law), "comet", "comets")
        << " without magnitude parameters left out)\n";
  out << "\n";
  WriteTable(listed, moon_percent, out);
  return 0;
}
