#include "commands/lightcurve_command.h"

#include <array>
#include <ostream>

#include "analysis/law_fit.h"
#include "analysis/light_curve.h"
#include "analysis/light_curve_picture.h"
#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "commands/comet_operand.h"
#include "commands/data_files.h"
#include "commands/option_values.h"
#include "commands/planning.h"
#include "ephemeris/elements_age.h"
#include "ephemeris/request.h"
#include "observations/observation_record.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"
#include "platform/record_file.h"

namespace {

constexpr char kUsage[] = "Usage: orbivex-lightcurve [OPTION]... COMET   (orbivex-lightcurve --help explains it)\n";

constexpr std::string_view kHelp =
    "Usage: orbivex-lightcurve [OPTION]... COMET\n"
    "\n"
    "Shows the light curve of one comet from your own observations: each magnitude\n"
    "estimate of the ORBIVEX observations file beside the magnitude that the\n"
    "comet's brightness law in the elements file predicts, and M0 and N fitted to\n"
    "what you saw. The distances r from the Sun and Delta from the Earth at each\n"
    "observation's UT date and time are computed as \" Calculate Ephemerides \"\n"
    "computes them, and so is the law, m = M0 + 5 log Delta + 2.5 N log r.\n"
    "\n"
    "COMET is a text that the name or the designation of an elements record holds\n"
    "(the first such record; letter case and blanks do not matter), or #N for\n"
    "record number N, counted from 0 as in the comet picker. The observations are\n"
    "those whose comet name or designation holds the same text; for #N, those\n"
    "that carry the record's own name or designation.\n"
    "\n"
    "      --observations NAME   the observations file NAME.dat (1 to 8\n"
    "                            characters, no extension)\n"
    "      --file NAME           the elements file NAME.dat (1 to 8 characters,\n"
    "                            no extension)\n"
    "      --svg FILE            also draw the light curve into the SVG picture\n"
    "                            FILE (a name that ends in .svg), which any web\n"
    "                            browser shows\n"
    "      --csv                 comma-separated values with a header line\n"
    "  -h, --help                show this help and exit\n"
    "      --version             show the version and exit\n"
    "\n"
    "The files are those of Orbivex.cfg in the current directory, as ORBIVEX\n"
    "itself uses them (without that file: Vds.dat and Komet.dat); the options take\n"
    "their place for this command only. Nothing is written but the picture of\n"
    "--svg, made beside FILE and put in its place once complete.\n"
    "\n"
    "The fit is the least-squares solution of m - 5 log Delta = M0 + 2.5 N log r\n"
    "over the observations of the comet that was seen, with the standard errors:\n"
    "a brightness with \"[\" first (not seen, fainter than) is drawn but not\n"
    "fitted; one with \":\" last (uncertain) counts like the others. With fewer\n"
    "than three, or when log r spans less than 0.05 among them (r changes by less\n"
    "than 12 %, too little to tell N from the scatter of the estimates), M0 alone\n"
    "is fitted with the N of the elements, and the fit line says so. A brightness\n"
    "that is no magnitude (-30 to 40), or a record without a possible date, is\n"
    "left out with a note on standard error.\n"
    "\n"
    "With --csv the columns are\n"
    "  date,time_ut_hours,magnitude,upper_limit,uncertain,sun_distance_au,\n"
    "  earth_distance_au,reduced_magnitude,predicted_magnitude,fitted_magnitude\n"
    "reduced_magnitude is m - 5 log Delta, predicted_magnitude that of the law of\n"
    "the elements, fitted_magnitude that of the fitted law; upper_limit and\n"
    "uncertain are 1 or 0. The fit line then goes to standard error.\n"
    "\n"
    "Examples:\n"
    "  orbivex-lightcurve tsuchinshan\n"
    "  orbivex-lightcurve --svg a3.svg \"C/2023 A3\"\n"
    "  orbivex-lightcurve --csv --observations Vds2024 '#0' > first-comet.csv\n"
    "\n"
    "Exit status: 0 when the light curve was shown, 1 when a file could not be\n"
    "read or written, the elements file holds no such comet or there is no\n"
    "observation of it to fit, 2 for a wrong command line.\n";

constexpr CommandOption kObservationsOption{"--observations", true};
constexpr CommandOption kSvgOption{"--svg", true};
constexpr std::array<CommandOption, 4> kOptions = {{kObservationsOption, kFileOption, kSvgOption, kCsvOption}};
constexpr CommandSyntax kSyntax{"orbivex-lightcurve", kUsage, kOptions, 1};

struct Options {
  PlanningChoices planning;  // --file and --csv
  std::optional<std::string> observations;
  std::optional<std::string> svg;    // as typed
  std::optional<std::string> comet;  // code page 437
};

bool TakeOption(std::string_view option, std::string_view value, Options& options, std::ostream& err) {
  if (const std::optional<bool> taken = TakePlanningOption(kSyntax, option, value, options.planning, err))
    return *taken;
  if (option.empty()) {
    options.comet = CometOperand(kSyntax, value, err);
    return options.comet.has_value();
  }
  if (option == kObservationsOption.name) {
    options.observations = DataFileNameValue(kSyntax, option, value, "observations file", err);
    return options.observations.has_value();
  }
  options.svg = SvgFileValue(kSyntax, option, value, err);
  return options.svg.has_value();
}

// The comet's points from the observations file in force; nothing when the
// file cannot be read.
std::optional<std::vector<LightCurvePoint>> ReadPoints(const OrbitSetup& orbit, const ObservationChoice& choice,
                                                       std::string_view file_name, std::ostream& err) {
  RecordFile file(kObservationRecordSize);
  if (!OpenCommandFile(kSyntax, file, ObservationsFilePath("", ObservationsFileName), "observations file", err))
    return std::nullopt;
  const std::vector<ObservationRecord> records = ReadEveryRecord(file, DecodeObservationRecord);
  const auto left_out = [&](std::size_t record, const std::string& why) {
    CommandMessage(kSyntax, err) << "record " << record << " of " << file_name << ": " << why << "; left out\n";
  };
  return LightCurvePoints(records, choice, orbit, ComputationMessages(kSyntax, err), left_out);
}

// "M0 = 9.02 ± 0.05, N = 4.48 ± 0.10 (12 observations)".
std::string FitLine(const LawFit& fit) {
  const auto with_error = [](double value, const std::optional<double>& error) {
    return FormatReal(value, 0, 2) + (error ? " \u00b1 " + FormatReal(*error, 0, 2) : "");
  };
  std::string line = "M0 = " + with_error(fit.m0, fit.m0_error) + ", N = " + with_error(fit.n, fit.n_error);
  if (!fit.why_n_kept.empty()) line += " of the elements, not fitted";
  line += " (" + Plural(fit.fitted, "observation", "observations");
  if (fit.upper_limits > 0) line += ", " + Plural(fit.upper_limits, "upper limit", "upper limits") + " left out";
  if (!fit.why_n_kept.empty()) line += "; " + fit.why_n_kept;
  return line + ")";
}

// --- The table ------------------------------------------------------------------------

void WriteTable(const CometRecord& comet, const std::vector<LightCurvePoint>& points, const LawFit& fit,
                std::string_view observations_file, std::ostream& out) {
  const std::string designation = Utf8Trimmed(comet.provisional_designation);
  out << Utf8Trimmed(comet.comet_name) << (designation.empty() ? "" : " (" + designation + ")") << ": "
      << Plural(points.size(), "observation", "observations") << " in " << observations_file << ", elements from "
      << Cp437ToUtf8(ResolveFileName(ElementsFilePath("", ElementsFileName))) << "\n\n"
      << PadRight("Date (UT)", 16) << PadLeft("Mag.", 8) << PadLeft("r AU", 9) << PadLeft("Delta AU", 10)
      << PadLeft("Reduced", 9) << PadLeft("Law", 7) << "\n";
  for (const LightCurvePoint& o : points)
    out << IsoDateAndTime(o.mjd) << "  " << Cp437ToUtf8(PadLeft(o.brightness, 6))
        << FormatReal(o.position.sun_distance, 9, 3) << FormatReal(o.position.earth_distance, 10, 3)
        << FormatReal(o.reduced, 9, 2) << FormatReal(o.position.magnitude, 7, 1) << "\n";
  out << "\n"
      << "[ not seen, fainter than (not fitted); : uncertain. Reduced: m - 5 log Delta.\n"
      << "Law: M0 = " << FormatReal(comet.magnitude_m0, 0, 2) << ", N = " << FormatReal(comet.magnitude_n, 0, 2)
      << " of the elements.\n\n"
      << FitLine(fit) << "\n";
}

void WriteCsv(const std::vector<LightCurvePoint>& points, const LawFit& fit, std::ostream& out) {
  out << "date,time_ut_hours,magnitude,upper_limit,uncertain,sun_distance_au,earth_distance_au,reduced_magnitude,"
         "predicted_magnitude,fitted_magnitude\n";
  for (const LightCurvePoint& o : points) {
    const CalendarDate date = DateFromMjd(o.mjd);
    out << IsoDate(date) << ',' << CsvNumber(date.hour, 6) << ',' << CsvNumber(o.magnitude, 2) << ','
        << int{o.upper_limit} << ',' << int{o.uncertain} << ',' << CsvNumber(o.position.sun_distance, 9) << ','
        << CsvNumber(o.position.earth_distance, 9) << ',' << CsvNumber(o.reduced, 4) << ','
        << CsvNumber(o.position.magnitude, 4) << ',' << CsvNumber(FittedMagnitude(fit, o.position), 4) << '\n';
  }
}

}  // namespace

int RunLightCurveCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Options options;
  const auto take = [&](std::string_view option, std::string_view value) {
    return TakeOption(option, value, options, err);
  };
  if (const std::optional<int> done = ReadCommandLineOrAnswer(kSyntax, arguments, take, kHelp, out, err)) return *done;
  if (!options.comet) {
    CommandMessage(kSyntax, err) << "which comet? COMET is missing\n" << kUsage;
    return 2;
  }

  const std::optional<PlanningData> data = LoadPlanningData(kSyntax, options.planning, err);
  if (!data) return 1;
  if (options.observations) ObservationsFileName = *options.observations;
  const FoundComet found = FindComet(kSyntax, data->comets, *options.comet, err);
  if (!found.record) return found.status;
  const CometRecord& comet = data->comets[*found.record];

  const ObservationChoice choice = ObservationsOfComet(*options.comet, comet);
  const std::string observations_file = Cp437ToUtf8(ResolveFileName(ObservationsFilePath("", ObservationsFileName)));
  const OrbitSetup orbit = OrbitSetupFrom(comet);
  const std::optional<std::vector<LightCurvePoint>> points = ReadPoints(orbit, choice, observations_file, err);
  if (!points) return 1;
  ElementsAgeWatch age{orbit.epoch, {}};
  for (const LightCurvePoint& point : *points)
    if (const std::optional<std::string> note = NoteOnce(age, point.mjd)) ComputationMessages(kSyntax, err)(*note);
  const std::optional<LawFit> fit = FitLaw(*points, comet.magnitude_n);
  if (!fit) {
    if (points->empty() && choice.record_number)
      CommandMessage(kSyntax, err) << "no observation in " << observations_file
                                   << " carries the name or the designation of " << choice.shown << "\n";
    else if (points->empty())
      CommandMessage(kSyntax, err) << "no observation in " << observations_file << " has " << choice.shown
                                   << " in its comet's name or designation\n";
    else
      CommandMessage(kSyntax, err) << "every observation of " << choice.shown << " in " << observations_file << " ("
                                   << points->size() << ") is an upper limit (\"[\"): nothing to fit\n";
    return 1;
  }

  if (options.svg &&
      !WritePicture(kSyntax, LightCurvePicture(comet, *points, *fit, orbit, ComputationMessages(kSyntax, err)),
                    *options.svg, err))
    return 1;
  if (options.planning.csv) {
    WriteCsv(*points, *fit, out);
    CommandMessage(kSyntax, err) << FitLine(*fit) << "\n";
  } else {
    WriteTable(comet, *points, *fit, observations_file, out);
  }
  return 0;
}
