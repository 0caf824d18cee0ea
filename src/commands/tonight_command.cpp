// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/tonight_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <ostream>

#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "astro/horizon.h"
#include "astro/moon.h"
#include "commands/option_values.h"
#include "commands/planning.h"
#include "ephemeris/elements_age.h"
#include "ephemeris/position.h"
#include "ephemeris/request.h"
#include "ephemeris/twilight.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"

namespace {

constexpr char kUsage[] = "Usage: orbivex-tonight [OPTION]...   (orbivex-tonight --help explains it)\n";

constexpr std::string_view kHelpStart =
    "Usage: orbivex-tonight [OPTION]...\n"
    "\n"
    "Lists the comets of the ORBIVEX elements file that are worth looking at in the\n"
    "night that starts on a date: each comet is followed through the dark hours,\n"
    "from the evening to the morning limit of astronomical twilight (the Sun 18 deg\n"
    "below the horizon), and listed when at its highest point there it stands at\n"
    "least --min-altitude high and is of --limit or brighter; brightest first.\n"
    "Each comet is computed as \" Calculate Ephemerides \" computes a position.\n"
    "\n"
    "      --date YYYY-MM-DD     the date on which the night begins (default: today)\n"
    "      --limit MAG           the faintest magnitude listed, -30 to 40\n"
    "                            (default 12)\n"
    "      --min-altitude DEG    the least altitude in the dark hours, -90 to 90\n"
    "                            (default 10)\n";

constexpr std::string_view kHelpEnd =
    "\n"
    "The magnitude, R.A. and declination (2000.0), the elongation from the Sun\n"
    "and the Moon's lit part are those at the evening limit. Best is the moment\n"
    "(UT) of the comet's highest point in the dark hours, with its altitude; From\n"
    "and Until say when around it the comet stands at least --min-altitude high\n"
    "(the limits of twilight when it already does, or still does, there). A\n"
    "record without a magnitude law (M0 and N both 0, as orbivex-import stores a\n"
    "comet that has no magnitude parameters) is left out. In a night without\n"
    "astronomical darkness, as in summer at high latitudes, the first line says so\n"
    "and the Sun's lowest point of the night stands for the dark hours (with --csv\n"
    "this is said on standard error). Standard error also says how many comets\n"
    "have elements of an epoch more than a year from the night.\n"
    "\n"
    "With --csv the columns are\n"
    "  name,designation,magnitude,ra_hours,dec_degrees,elongation_degrees,\n"
    "  altitude_evening_degrees,altitude_morning_degrees,moon_percent,\n"
    "  best_time_ut,best_altitude_degrees,visible_from_ut,visible_until_ut\n"
    "the times as YYYY-MM-DD HH:MM.\n"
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

// The dark hours (MJD, UT) over which the comets are followed.
struct Night {
  bool dark;  // false: both ends are the Sun's lowest point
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

// The samples of the altitude are at most this far apart; between them the
// altitude is refined, so that the best moment and the limits come out to
// seconds, while a comet that rises and sets between two samples cannot
// be missed (it needs hours for that).
constexpr double kSampleDays = 10.0 / 1440;

// What depends only on the night, computed once for every comet: the Sun at
// the evening end, the middle and the morning end of the dark hours, where
// each comet is computed in full, how far it moves from the first to the
// others, and the zenith at each sample instant.
struct NightSky {
  Night night;
  std::array<SunFromEarth, 3> suns;
  std::array<double, 3> sun_shifts;  // AU, from the evening's
  std::vector<Vector3> zeniths;      // samples 0..n, evening to morning
  SiteHorizon site;

  int Intervals() const { return static_cast<int>(zeniths.size()) - 1; }
  // The place of an instant in the night: -1 at the evening end, +1 at the morning end.
  double Mjd(double x) const { return night.evening + (x + 1) / 2 * (night.morning - night.evening); }
  double X(int sample) const { return Intervals() == 0 ? 0 : -1 + 2.0 * sample / Intervals(); }
  Vector3 ZenithAt(double x) const { return Zenith(LocalSiderealTime(Mjd(x), site.longitude), site); }
};

NightSky SkyOf(const Night& night, const ObservingSite& site) {
  NightSky sky{night, {}, {}, {}, SiteHorizon(site)};
  const double t_out = CenturiesFromEquinox(2000);
  for (int i = 0; i < 3; ++i) {
    sky.suns[i] = SunSeenFromEarth(CenturiesFromMjd(sky.Mjd(i - 1.0)), t_out);
    const Vector3 &from = sky.suns[0].earth_to_sun, &to = sky.suns[i].earth_to_sun;
    sky.sun_shifts[i] = Length({to.x - from.x, to.y - from.y, to.z - from.z});
  }
  const int intervals =
      night.dark ? std::max(2, static_cast<int>(std::ceil((night.morning - night.evening) / kSampleDays))) : 0;
  sky.zeniths.resize(static_cast<std::size_t>(intervals) + 1);
  for (int i = 0; i <= intervals; ++i) sky.zeniths[static_cast<std::size_t>(i)] = sky.ZenithAt(sky.X(i));
  return sky;
}

// The comet's direction and magnitude over the night, a parabola in the
// night's place x through its three full positions: over a few hours the
// comet's motion bends so little that this agrees with a full position to
// arcseconds.
struct CometPath {
  std::array<CometPosition, 3> at;  // evening, middle, morning

  static double Along(double minus, double middle, double plus, double x) {
    return middle + x * (plus - minus) / 2 + x * x * ((plus + minus) / 2 - middle);
  }
  Vector3 Direction(double x) const {
    return {Along(at[0].geocentric.x, at[1].geocentric.x, at[2].geocentric.x, x),
            Along(at[0].geocentric.y, at[1].geocentric.y, at[2].geocentric.y, x),
            Along(at[0].geocentric.z, at[1].geocentric.z, at[2].geocentric.z, x)};
  }
  double Magnitude(double x) const { return Along(at[0].magnitude, at[1].magnitude, at[2].magnitude, x); }
};

// Whether the comet stays fainter than `limit` all night, told from its
// evening position alone. The magnitude that decides is that of its path at
// the best moment, the parabola through the three positions' (evening a,
// middle b, morning c): a + (b - a)(1 - x^2) + (c - a) x (1 + x) / 2, where
// both factors stay within 1 over the night, so it lies within the sum of
// the two changes of the magnitude from the evening's. Each is at most the
// change over the whole night with the Sun's greater shift, as the bound
// grows with both; and a little more for the last digits of the parabola.
bool FainterAllNight(const OrbitSetup& orbit, const CometPosition& evening, const NightSky& sky, double limit) {
  const double change = LawMagnitudeChange(orbit, evening, sky.night.morning - sky.night.evening,
                                           std::max(sky.sun_shifts[1], sky.sun_shifts[2]));
  return evening.magnitude - limit > 2 * change + 1e-9;
}

// The comet's best moment of the night and the hours around it in which it
// stands at least the least altitude high.
struct BestMoment {
  double x;         // the night's place
  double altitude;  // degrees
  double magnitude;
  bool high_enough;
  double from, until;  // the night's places; when high_enough
};

// The place between `low` (below the least altitude) and `high` (at or
// above it) where the comet passes that altitude, by halving the interval
// to a fraction of a second.
double Crossing(const std::function<double(double)>& above, double low, double high) {
  for (int step = 0; step < 14; ++step) {
    const double middle = (low + high) / 2;
    (above(middle) >= 0 ? high : low) = middle;
  }
  return (low + high) / 2;
}

BestMoment BestMomentOf(const CometPath& path, const NightSky& sky, double min_altitude) {
  const auto altitude = [&](double x) { return AltitudeOfDirection(path.Direction(x), sky.ZenithAt(x)); };
  const int n = sky.Intervals();
  std::vector<double> sampled(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i)
    sampled[static_cast<std::size_t>(i)] =
        AltitudeOfDirection(path.Direction(sky.X(i)), sky.zeniths[static_cast<std::size_t>(i)]);
  const int best = static_cast<int>(std::max_element(sampled.begin(), sampled.end()) - sampled.begin());
  BestMoment moment{sky.X(best), sampled[static_cast<std::size_t>(best)], 0, false, 0, 0};
  // The highest point lies within a sample's distance of the highest
  // sample: at the vertex of the parabola through it and its neighbours,
  // when that is a maximum inside the night.
  if (n >= 2) {
    const int middle = std::clamp(best, 1, n - 1);
    const QuadraticRoots vertex =
        QuadraticZeros(sampled[static_cast<std::size_t>(middle - 1)], sampled[static_cast<std::size_t>(middle)],
                       sampled[static_cast<std::size_t>(middle + 1)]);
    const double x = std::clamp(sky.X(middle) + vertex.xe * 2.0 / n, -1.0, 1.0);
    if (const double at = altitude(x); at > moment.altitude) moment = {x, at, 0, false, 0, 0};
  }
  moment.magnitude = path.Magnitude(moment.x);
  moment.high_enough = moment.altitude >= min_altitude;
  if (!moment.high_enough) return moment;

  // From the best moment back to the last sample below the least altitude,
  // and on to the first one below it; the night's ends where there is none.
  const auto above = [&](double x) { return altitude(x) - min_altitude; };
  int before = best;
  while (before >= 0 && (sky.X(before) >= moment.x || sampled[static_cast<std::size_t>(before)] >= min_altitude))
    --before;
  moment.from = before < 0 ? -1 : Crossing(above, sky.X(before), std::min(sky.X(before + 1), moment.x));
  int after = best;
  while (after <= n && (sky.X(after) <= moment.x || sampled[static_cast<std::size_t>(after)] >= min_altitude)) ++after;
  moment.until = after > n ? 1 : Crossing(above, sky.X(after), std::max(sky.X(after - 1), moment.x));
  if (n == 0) moment.from = moment.until = 0;
  return moment;
}

struct Listed {
  const CometRecord* comet;
  CometPosition evening;
  double evening_altitude, morning_altitude;
  BestMoment best;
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
    "Name                   Designation  Mag.  R.A.     Decl. Elong.  Best (UT)         Alt.  From   Until Moon";

// An instant to the minute, "2024-10-20 21:05", and its time alone.
std::string UtText(const NightSky& sky, double x) { return IsoDateAndTime(sky.Mjd(x)); }
std::string UtTime(const NightSky& sky, double x) { return UtText(sky, x).substr(11); }

void WriteTable(const std::vector<Listed>& listed, const NightSky& sky, double moon_percent, std::ostream& out) {
  if (listed.empty()) {
    out << "No comet is bright and high enough.\n";
    return;
  }
  out << kTableHeader << "\n";
  for (const Listed& row : listed) {
    const CometPosition& p = row.evening;
    const BestMoment& best = row.best;
    out << Column(row.comet->comet_name, 22) << " " << Column(row.comet->provisional_designation, 12)
        << FormatReal(p.magnitude, 5, 1) << "  " << HoursAndMinutes(p.ra) << "  " << DegreesAndMinutes(p.dec)
        << FormatReal(p.elongation, 6, 1) << "  " << UtText(sky, best.x) << FormatReal(best.altitude, 6, 1) << "  "
        << UtTime(sky, best.from) << "  " << UtTime(sky, best.until) << FormatReal(moon_percent, 4, 0) << "%\n";
  }
}

void WriteCsv(const std::vector<Listed>& listed, const NightSky& sky, double moon_percent, std::ostream& out) {
  out << "name,designation,magnitude,ra_hours,dec_degrees,elongation_degrees,altitude_evening_degrees,"
         "altitude_morning_degrees,moon_percent,best_time_ut,best_altitude_degrees,visible_from_ut,"
         "visible_until_ut\n";
  for (const Listed& row : listed) {
    const CometPosition& p = row.evening;
    out << CsvText(row.comet->comet_name) << ',' << CsvText(row.comet->provisional_designation) << ','
        << CsvNumber(p.magnitude, 4) << ',' << CsvNumber(p.ra, 8) << ',' << CsvNumber(p.dec, 7) << ','
        << CsvNumber(p.elongation, 6) << ',' << CsvNumber(row.evening_altitude, 6) << ','
        << CsvNumber(row.morning_altitude, 6) << ',' << CsvNumber(moon_percent, 4) << ',' << UtText(sky, row.best.x)
        << ',' << CsvNumber(row.best.altitude, 6) << ',' << UtText(sky, row.best.from) << ','
        << UtText(sky, row.best.until) << '\n';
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
  const NightSky sky = SkyOf(night, site);
  const CalendarDate evening = DateFromMjd(night.evening);
  const auto message = ComputationMessages(kSyntax, err);
  const double moon_percent =
      MoonCircumstances(evening.day, evening.month, evening.year, evening.hour, site, message).moon_illuminated_percent;

  std::vector<Listed> listed;
  int without_law = 0;
  int far_from_epoch = 0;
  const double t_out = CenturiesFromEquinox(2000);
  OutputFrame frame;
  std::optional<double> frame_equinox;  // of the elements whose frame `frame` is
  for (const CometRecord& comet : data->comets) {
    if (!HasMagnitudeLaw(comet)) {
      ++without_law;
      continue;
    }
    bool solver_said = false;
    const auto comet_message = [&](std::string_view text) {
      solver_said = true;
      CommandMessage(kSyntax, err) << Utf8Trimmed(comet.comet_name) << ": " << Utf8Trimmed(text) << "\n";
    };
    const OrbitSetup orbit = OrbitSetupFrom(comet);
    if (orbit.epoch && FarFromEpoch(*orbit.epoch, night.evening)) ++far_from_epoch;
    // The comets of a list share the equinox of their elements, and so the frame.
    if (frame_equinox != orbit.t_eqx_elements) {
      frame = OutputFrameOf(orbit, t_out);
      frame_equinox = orbit.t_eqx_elements;
    }
    CometPath path;
    path.at[0] = CometPositionAt(orbit, frame, sky.suns[0], comet_message);
    // Most comets of a list are far fainter than any limit: one position
    // tells. One whose solver struggled is followed all the same.
    if (!solver_said && FainterAllNight(orbit, path.at[0], sky, options.limit)) continue;
    path.at[1] = night.dark ? CometPositionAt(orbit, frame, sky.suns[1], comet_message) : path.at[0];
    path.at[2] = night.dark ? CometPositionAt(orbit, frame, sky.suns[2], comet_message) : path.at[0];
    const BestMoment best = BestMomentOf(path, sky, options.min_altitude);
    if (!best.high_enough || best.magnitude > options.limit) continue;
    listed.push_back({&comet, path.at[0], AltitudeOfDirection(path.at[0].geocentric, sky.zeniths.front()),
                      AltitudeOfDirection(path.at[2].geocentric, sky.zeniths.back()), best});
  }
  std::stable_sort(listed.begin(), listed.end(),
                   [](const Listed& a, const Listed& b) { return a.evening.magnitude < b.evening.magnitude; });
  if (far_from_epoch > 0)
    CommandMessage(kSyntax, err) << "the elements of "
                                 << Plural(static_cast<std::size_t>(far_from_epoch), "comet", "comets")
                                 << " are of an epoch more than a year from " << IsoDate(date)
                                 << ": their positions are uncertain\n";

  const std::string where = "latitude " + FormatReal(site.latitude, 0, 2) + ", longitude " +
                            FormatReal(site.longitude, 0, 2) + " (positive to the west)";
  const std::string no_night = "No astronomical darkness in the night of " + IsoDate(date) + " at " + where;
  const std::string lowest = "the Sun's lowest point, " + IsoDateAndTime(night.evening) + " UT, stands for both limits";
  if (options.planning.csv) {
    if (!night.dark) CommandMessage(kSyntax, err) << no_night << ": " << lowest << "\n";
    WriteCsv(listed, sky, moon_percent, out);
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
      << (night.dark ? "in the dark hours" : "then") << "\n"
      << "Magnitude, R.A., Decl. (2000.0), elongation and Moon at "
      << (night.dark ? "the evening limit" : "the Sun's lowest point") << "\n";
  if (without_law > 0)
    out << "(" << Plural(static_cast<std::size_t>(without_law), "comet", "comets")
        << " without magnitude parameters left out)\n";
  out << "\n";
  WriteTable(listed, sky, moon_percent, out);
  return 0;
}
