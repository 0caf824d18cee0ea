// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/ephemeris_command.h"

#include <array>
#include <ostream>

#include "astro/calendar_text.h"
#include "commands/comet_operand.h"
#include "commands/option_values.h"
#include "commands/planning.h"
#include "ephemeris/listing.h"
#include "ephemeris/request.h"
#include "ephemeris/run.h"
#include "ephemeris/state.h"
#include "ephemeris/stepper.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"

namespace {

// Turns a command line into the printed ephemeris of a single comet. The choices are gathered into
// one Options value, the elements and the site are loaded, the COMET operand is resolved to one
// record, and the whole series is computed before its first line is written. A step that fails
// ends the run with its exit status. The computed rows then go out either as the text table or as
// CSV. The comet's title and the age note are handed over in program-wide variables, which are set
// before the table is written.
constexpr char kUsage[] = "Usage: orbivex-ephemeris [OPTION]... COMET   (orbivex-ephemeris --help explains it)\n";

// The help is kept in pieces because texts shared with other commands go between them:
// kCometOperandHelp follows this one, then comes kHelpSeries, and kHelpEnd is passed through
// MotionHelpBefore.
constexpr std::string_view kHelpStart =
    "Usage: orbivex-ephemeris [OPTION]... COMET\n"
    "\n"
    "Prints the ephemeris of one comet of the ORBIVEX elements file, computed as\n"
    "\" Calculate Ephemerides \" computes it: R.A. and declination for 2000.0, the\n"
    "distances from the Earth and the Sun, the magnitude, the Moon's phase and\n"
    "whether it is up, the comet's altitude at the site, its motion and the\n"
    "position angle of the motion. The table is that of \" Save Positions (TXT) \";\n"
    "--csv gives every value in full instead.\n"
    "\n";

constexpr std::string_view kHelpSeries =
    "      --from YYYY-MM-DD     the date of the first position (default: today)\n"
    "      --step DAYS           days between positions, 1 to 999, fractions\n"
    "                            allowed (default 1)\n"
    "      --count N             the number of positions, 1 to 365 (default 30)\n"
    "      --time WHEN           the time of calculation: U for 0 h UT, E or M for\n"
    "                            the evening or morning limit of twilight, HH:MM\n"
    "                            for a time in UT (default U)\n"
    "      --twilight WHICH      the twilight of E and M: astronomical, nautical or\n"
    "                            civil (the Sun 18, 12 or 6 deg below the horizon)\n"
    "                            or DEG, the Sun DEG below it, 0 to 90 (default\n"
    "                            astronomical)\n";

constexpr std::string_view kHelpEnd =
    "\n"
    "In modes E and M the positions keep the time of day of the first date's\n"
    "limit, as in ORBIVEX, while the table's Time column shows each date's own\n"
    "limit. A date without a night that dark (summer at high latitudes) takes the\n"
    "Sun's lowest point, and so does a day dark throughout (the polar night) when\n"
    "no date before it had limits; the first such date is said.\n"
    "\n"
    "With --csv the columns are\n"
    "  date,time_ut_hours,ra_hours,dec_degrees,earth_distance_au,sun_distance_au,\n"
    "  magnitude,elongation_degrees,moon_percent,moon_up,altitude_degrees,\n"
    "  motion_arcsec_per_hour,position_angle_degrees,twilight_degrees\n"
    "date and time_ut_hours are the instant (UT) of the position; R.A. and\n"
    "declination are for the equinox 2000.0; the elongation is the angle Sun -\n"
    "Earth - comet; moon_up is 1 when the Moon is above the horizon; the altitude\n"
    "is for the time of calculation on the row's date; every row's motion, the\n"
    "first's too, is that from the position one step before; twilight_degrees is\n"
    "the Sun's depth below the horizon at the limits of E and M (empty for U and\n"
    "HH:MM).\n"
    "\n"
    "Examples:\n"
    "  orbivex-ephemeris Hale-Bopp\n"
    "  orbivex-ephemeris --from 2024-10-01 --step 2 --count 15 --time E \"C/2023 A3\"\n"
    "  orbivex-ephemeris --time E --twilight nautical --lat -33.9 \"C/2023 A3\"\n"
    "  orbivex-ephemeris --csv --count 365 --time 21:30 '#0' > first-comet.csv\n"
    "\n"
    "Exit status: 0 when the ephemeris was printed, 1 when the elements file could\n"
    "not be read or holds no such comet, 2 for a wrong command line or a COMET\n"
    "that names more than one comet.\n";

// The 5 counts the options in the braces and has to change with them.
constexpr auto kOptions =
    WithPlanningOptions<5>({{kFromOption, kStepOption, kCountOption, kTimeOption, kTwilightOption}});
// The last value is the largest number of operands. It does not make COMET compulsory, so
// RunEphemerisCommand checks for a missing one itself.
constexpr CommandSyntax kSyntax{"orbivex-ephemeris", kUsage, kOptions, 1};

struct Options {
  PlanningChoices planning;
  // The step of 1 day, the 30 positions and the U are the defaults that kHelpSeries states, so a
  // change here has to be made there too.
  SeriesChoices series{{0, 0, 0, 1, 30, 'U', 0, 0}};
  std::optional<std::string> comet;  // code page 437
};

// TakeSeriesOption answers with nothing when the option is not one of the series; whatever reaches
// the second line is then read as the COMET operand. An option added to kOptions must therefore be
// claimed before that point, or its value would be taken for a comet. False means that the value
// was refused.
bool TakeOption(std::string_view option, std::string_view value, Options& options, std::ostream& err) {
  if (const std::optional<bool> taken = TakeSeriesOption(kSyntax, option, value, options.series, err)) return *taken;
  options.comet = CometOperand(kSyntax, value, err);
  return options.comet.has_value();
}

// The heading and the rows are built in code page 437, as for the text file, and are converted
// line by line on the way out.
void WriteTable(const EphemerisRequest& request, const std::vector<EphemerisRow>& rows, std::ostream& out) {
  for (const std::string& line : EphemerisTextHeading(request)) out << Cp437ToUtf8(line) << "\n";
  for (const EphemerisRow& row : rows) out << Cp437ToUtf8(EphemerisTextLine(row)) << "\n";
}

// `points` and `rows` run in parallel: index i is the same position in both, the point giving the
// instant and the comet's place, the row what was derived for the table. The loop counts by
// `rows`, so `points` must be at least as long.
void WriteCsv(const EphemerisRequest& request, const std::vector<EphemerisPoint>& points,
              const std::vector<EphemerisRow>& rows, std::ostream& out) {
  // These 14 names must keep the order of the values written in the loop below, and the list in
  // kHelpEnd repeats them.
  out << "date,time_ut_hours,ra_hours,dec_degrees,earth_distance_au,sun_distance_au,magnitude,elongation_degrees,"
         "moon_percent,moon_up,altitude_degrees,motion_arcsec_per_hour,position_angle_degrees,twilight_degrees\n";
  // The depth is one value for the whole series, so it is made into text once. For U and HH:MM it
  // stays empty, and each row then ends in a comma, which keeps the count of 14 columns.
  const std::string twilight = request.mode_m || request.mode_e ? DepthText(request.twilight_depth) : "";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const CalendarDate& date = points[i].date;
    const CometPosition& p = points[i].position;
    const EphemerisRow& row = rows[i];
    // The Moon's flag goes out as an int, so that it reads 1 or 0 whatever the stream's setting
    // for bool.
    out << IsoDate(date) << ',' << CsvNumber(date.hour, 6) << ',' << CsvNumber(p.ra, 8) << ',' << CsvNumber(p.dec, 7)
        << ',' << CsvNumber(p.earth_distance, 9) << ',' << CsvNumber(p.sun_distance, 9) << ','
        << CsvNumber(p.magnitude, 4) << ',' << CsvNumber(p.elongation, 6) << ',' << CsvNumber(row.moon_percent, 4)
        << ',' << int{row.moon_up} << ',' << CsvNumber(row.altitude, 6) << ',' << CsvNumber(row.apparent_motion, 4)
        << ',' << CsvNumber(row.position_angle, 4) << ',' << twilight << '\n';
  }
}

}  // namespace

int RunEphemerisCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Options options;
  // A value here means that the command is already finished, as after --help or a wrong option,
  // and is its exit status.
  if (const std::optional<int> done =
          ReadPlanningCommandLine(kSyntax, arguments, options, TakeOption,
                                  std::string(kHelpStart) + std::string(kCometOperandHelp) + std::string(kHelpSeries),
                                  MotionHelpBefore(kHelpEnd), out, err))
    return *done;
  if (!options.comet) {
    CommandMessage(kSyntax, err) << "which comet? COMET is missing\n" << kUsage;
    return 2;
  }
  const std::optional<PlanningData> data = LoadPlanningData(kSyntax, options.planning, err);
  if (!data) return 1;
  // The status tells the two failures apart: 1 when no comet fits, 2 when the operand fits more
  // than one.
  const FoundComet found = FindComet(kSyntax, data->comets, *options.comet, err);
  if (!found.record) return found.status;
  const CometRecord& comet = data->comets[*found.record];

  const ComputedSeries computed = ComputeSeries(comet, options.planning.motion, SeriesFrom(options.series), data->site,
                                                ComputationMessages(kSyntax, err));
  const std::vector<EphemerisPoint>& points = computed.points;
  const std::vector<EphemerisRow>& rows = computed.rows;
  // Set ahead of both kinds of output, since WriteTable is given neither this note nor the title
  // as an argument.
  ephemeris_age_note = computed.age_note;

  if (options.planning.csv) {
    WriteCsv(computed.request, points, rows, out);
  } else {
    ephemeris_comet_title = EphemerisCometTitle(comet.comet_name, comet.provisional_designation);
    WriteTable(computed.request, rows, out);
  }
  return 0;
}
