// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/lightcurve_command.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <utility>

#include "analysis/law_fit.h"
#include "analysis/light_curve.h"
#include "analysis/light_curve_analysis.h"
#include "analysis/light_curve_picture.h"
#include "analysis/selection.h"
#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "commands/comet_observations.h"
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

namespace {

// Runs the light-curve command from its arguments to its exit status: the options are gathered
// into one Options, the comet is looked up in the elements, its observations are turned into
// points with computed positions, and the analysis selects among them and fits one law or two. The
// same analysis then feeds the picture, the table or the CSV, so the three agree on what was
// selected and fitted. Results go to `out`, while notes, errors and the fit lines of a CSV go to
// `err`. File names travel through the globals ObservationsFileName and ElementsFileName, which
// have to hold their final values before paths are built from them.
constexpr char kUsage[] = "Usage: orbivex-lightcurve [OPTION]... COMET   (orbivex-lightcurve --help explains it)\n";

// The help is in pieces because RunLightCurveCommand puts shared texts between them. This piece
// stops inside the list of options, so that kTwoBodyHelp continues the list and kHelpFiles closes
// it with --help and --version; keep the column of the descriptions the same in each.
constexpr std::string_view kHelpStart =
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
    "(letter case and blanks do not matter), or #N for record number N, counted\n"
    "from 0 as in the comet picker. A designation (C/2020 F3, 2020 F3, 12P) or a\n"
    "whole name that a record carries is taken before the records that merely\n"
    "hold the text; a text that names records of more than one designation is\n"
    "refused, and they are listed; of records that all carry one designation the\n"
    "first is taken, and the others are named. The observations are those whose\n"
    "comet name or designation holds the same text; for #N, those that carry the\n"
    "record's own name or designation.\n"
    "\n"
    "      --observations NAME   the observations file NAME.dat (1 to 8\n"
    "                            characters, no extension)\n"
    "      --file NAME           the elements file NAME.dat (1 to 8 characters,\n"
    "                            no extension)\n"
    "      --svg FILE            also draw the light curve into the SVG picture\n"
    "                            FILE (a name that ends in .svg), which any web\n"
    "                            browser shows\n"
    "      --csv                 comma-separated values with a header line\n"
    "      --from YYYY-MM-DD     only observations of that UT date or later\n"
    "      --to YYYY-MM-DD       only observations of that UT date or earlier\n"
    "      --observer CODE       only the estimates of the observer of that ICQ\n"
    "                            code (1 to 5 characters); repeat it for more\n"
    "      --method LETTERS      only estimates by these magnitude methods, such\n"
    "                            as SBM (S Sidgwick, B Bobrovnikoff, M Morris;\n"
    "                            the ICQ's visual methods are S, B, M, I and E)\n"
    "      --no-uncertain        leave out the estimates marked \":\"\n"
    "      --one-per-night       one estimate per observer and night (below)\n"
    "      --split               the law fitted before and after perihelion apart\n";

constexpr std::string_view kHelpFiles =
    "  -h, --help                show this help and exit\n"
    "      --version             show the version and exit\n"
    "\n"
    "The files are those of Orbivex.cfg in the current directory, as ORBIVEX\n"
    "itself uses them (without that file: Vds.dat and Komet.dat); the options take\n"
    "their place for this command only. Nothing is written but the picture of\n"
    "--svg, made beside FILE and put in its place once complete.\n"
    "\n";

// The limits named here are text only, and nothing in this file tests them: change them together
// with the fit itself. The 12 % follows from the 0.05 in log r, as 10 to the power 0.05 is 1.122.
constexpr std::string_view kHelpFit =
    "\n"
    "The fit is the least-squares solution of m - 5 log Delta = M0 + 2.5 N log r\n"
    "over the observations of the comet that was seen, with the standard errors:\n"
    "a brightness with \"[\" first (not seen, fainter than) is drawn but not\n"
    "fitted; one with \":\" last (uncertain) counts like the others, unless\n"
    "--no-uncertain leaves it out. With fewer than three, or when log r spans\n"
    "less than 0.05 among them (r changes by less than 12 %, too little to tell\n"
    "N from the scatter of the estimates), M0 alone is fitted with the N of the\n"
    "elements, and the fit line says so. A brightness that is no magnitude (-30\n"
    "to 40), or a record without a possible date, is left out, and a note on\n"
    "standard error counts those that the selection takes.\n"
    "\n"
    "With --csv the columns are\n"
    "  date,time_ut_hours,magnitude,upper_limit,uncertain,sun_distance_au,\n"
    "  earth_distance_au,reduced_magnitude,predicted_magnitude,fitted_magnitude\n"
    "reduced_magnitude is m - 5 log Delta, predicted_magnitude that of the law of\n"
    "the elements, fitted_magnitude that of the fitted law; upper_limit and\n"
    "uncertain are 1 or 0. The fit line then goes to standard error.\n"
    "\n"
    "The selection: --from, --to, --observer, --method and --no-uncertain take\n"
    "the estimates that pass them all; --one-per-night then keeps one estimate\n"
    "of each observer in each night. A night runs from local noon to noon at the\n"
    "longitude of the site in Orbivex.cfg, so that an evening's estimates and\n"
    "the next morning's, which fall on two UT dates at many sites, are one\n"
    "night's. Of one observer's estimates in one night it keeps a seen one before\n"
    "one not seen (\"[\"), then the one of the smallest aperture (one without an\n"
    "aperture last), then method S, then M, then any other, then the latest.\n"
    "The fit line says what was selected, and the table and the CSV hold the\n"
    "selected observations only.\n"
    "\n"
    "With --split the law is fitted twice, to the observations before the\n"
    "perihelion of the elements and to those from it on, and two lines give the\n"
    "fits (\"before perihelion: M0 = ...\", \"after perihelion: ...\"); the\n"
    "picture draws both. With any option of the selection, or --split, the CSV\n"
    "has three more columns, observer,method,law: law is all, or before or\n"
    "after with --split, and fitted_magnitude is that of the row's law.\n"
    "\n"
    "The picture of --svg: above, the light curve against time with perihelion\n"
    "marked, the stored law as a broad pale band under the observations and the\n"
    "fitted laws over them; below, m - 5 log Delta against log r, where a law is\n"
    "a straight line (with --split, the estimates before and after perihelion in\n"
    "the colours of their laws). The six observers with the most estimates of the\n"
    "comet in the observations file have marks of their own shape and colour, the\n"
    "same in every picture of the comet from that file, whatever is selected; the\n"
    "others share grey ones. Above 5,000 estimates, each of those six observers'\n"
    "estimates of one night, and the others' together, are one mark at their\n"
    "median with a bar over their range.\n"
    "\n"
    "Examples:\n"
    "  orbivex-lightcurve tsuchinshan\n"
    "  orbivex-lightcurve --svg a3.svg \"C/2023 A3\"\n"
    "  orbivex-lightcurve --csv --observations Vds2024 '#0' > first-comet.csv\n"
    "  orbivex-lightcurve --split --one-per-night --method SBM --svg hb.svg hale\n"
    "\n"
    "Exit status: 0 when the light curve was shown, 1 when a file could not be\n"
    "read or written, the elements file holds no such comet or there is no\n"
    "observation of it to fit (none selected, or upper limits only), 2 for a\n"
    "wrong command line or a COMET that names more than one comet.\n";

constexpr CommandOption kObserverOption{"--observer", true};
constexpr CommandOption kMethodOption{"--method", true};
constexpr CommandOption kNoUncertainOption{"--no-uncertain", false};
constexpr CommandOption kOnePerNightOption{"--one-per-night", false};
constexpr CommandOption kSplitOption{"--split", false};
// An option added here needs the count raised and a branch of its own in TakeOption, because the
// end of that function takes whatever is left over for --svg.
constexpr std::array<CommandOption, 12> kOptions = {
    {kObservationsOption, kFileOption, kSvgOption, kCsvOption, kFromOption, kToOption, kObserverOption, kMethodOption,
     kNoUncertainOption, kOnePerNightOption, kSplitOption, kTwoBodyOption}};
constexpr CommandSyntax kSyntax{"orbivex-lightcurve", kUsage, kOptions, 1};

// What the command line asked for. An empty optional means that the option was not given: without
// `observations` the file name already set stays in use, without `svg` no picture is drawn, and
// without `comet` the command ends with status 2.
struct Options {
  PlanningChoices planning;  // --file, --csv and --two-body
  std::optional<std::string> observations;
  std::optional<std::string> svg;    // as typed
  std::optional<std::string> comet;  // code page 437
  LightCurveSelection selection;
  bool split = false;
};

// An observer's ICQ code, as the observation record holds it in five places,
// upper-case; nothing after saying why on `err`.
std::optional<std::string> ObserverCodeValue(std::string_view option, std::string_view value, std::ostream& err) {
  // Taken from the type of the record's own field, so that the check and the number in the message
  // follow the field if its size changes.
  constexpr std::size_t kCapacity = decltype(ObservationRecord::observer_code)::kCapacity;
  std::optional<std::string> code = Utf8ToCp437(value);
  // The conversion comes first so that the length is counted in code page 437, one byte a
  // character; in UTF-8 an accented letter would count as two. The test of `code` has to stay in
  // front, since the others look inside it. A blank is refused at either end as well as in the
  // middle.
  if (!code || code->empty() || code->size() > kCapacity || code->find(' ') != std::string::npos) {
    CommandMessage(kSyntax, err) << option << ": \"" << TerminalSafe(value) << "\" is no ICQ observer code (1 to "
                                 << kCapacity << " characters, no blank)\n";
    return std::nullopt;
  }
  for (char& c : *code) c = UpCase(c);
  return code;
}

// Method letters, each once, upper-case: "sbm" is "SBM"; nothing after
// saying why on `err`.
std::optional<std::string> MethodLettersValue(std::string_view option, std::string_view value, std::ostream& err) {
  std::string letters;
  for (const char c : value) {
    const char letter = UpCase(c);
    // One character that is no letter empties the whole list, and an empty list is what leads to
    // the error below. So \"S1\" is refused rather than read as \"S\", and an empty value ends the
    // same way. With \"sbS\" the second S is found already present, and the result is \"SB\".
    if (letter < 'A' || letter > 'Z') {
      letters.clear();
      break;
    }
    if (letters.find(letter) == std::string::npos) letters += letter;
  }
  if (!letters.empty()) return letters;
  CommandMessage(kSyntax, err) << option << ": \"" << TerminalSafe(value)
                               << "\" is no list of method letters (such as SBM)\n";
  return std::nullopt;
}

// Stores one option, or the COMET operand, in `options`. Returns false when the value was refused;
// the helper that refused it has been given `err` for the reason, so no message is added here.
bool TakeOption(std::string_view option, std::string_view value, Options& options, std::ostream& err) {
  // Three outcomes: nothing means that the option is not one of the shared ones and the tests
  // below go on; true or false means that it was dealt with, and taken or refused. The condition
  // therefore asks whether there is an answer, not what the answer is.
  if (const std::optional<bool> taken =
          TakePlanningOptionOrComet(kSyntax, option, value, options.planning, options.comet, err))
    return *taken;
  if (option == kObservationsOption.name) {
    options.observations = DataFileNameValue(kSyntax, option, value, "observations file", err);
    return options.observations.has_value();
  }
  LightCurveSelection& selection = options.selection;
  if (option == kFromOption.name || option == kToOption.name) {
    // A reference to the field itself, so that one path serves both options. Giving the same
    // option again replaces the earlier date.
    std::optional<CalendarDate>& date = option == kFromOption.name ? selection.from : selection.to;
    date = DateValue(kSyntax, option, value, err);
    return date.has_value();
  }
  if (option == kObserverOption.name) {
    const std::optional<std::string> code = ObserverCodeValue(option, value, err);
    // Codes add up when the option is repeated, whereas a second --method replaces the letters of
    // the first.
    if (code) selection.observers.push_back(*code);
    return code.has_value();
  }
  if (option == kMethodOption.name) {
    const std::optional<std::string> letters = MethodLettersValue(option, value, err);
    if (letters) selection.methods = *letters;
    return letters.has_value();
  }
  // The assignment has the value true, so these three lines set the switch and report success in
  // one step.
  if (option == kNoUncertainOption.name) return selection.no_uncertain = true;
  if (option == kOnePerNightOption.name) return selection.one_per_night = true;
  if (option == kSplitOption.name) return options.split = true;
  // Reached by --svg alone: the other names in kOptions are matched above or taken by the planning
  // options. A new option has to be tested before this line, or its value would be taken for a
  // picture's file name.
  options.svg = SvgFileValue(kSyntax, option, value, err);
  return options.svg.has_value();
}

// The records of the selection left out, in one note for each reason:
// "30 records without a magnitude left out".
void SayLeftOut(const LeftOutCounts& counts, std::ostream& err) {
  // The first pair names its type because the type of the list is deduced from it; the second can
  // then be a plain brace list. A count of zero gives no note.
  for (const auto& [count, why] : {std::pair{counts.without_date, " without a possible date and time left out\n"},
                                   {counts.without_magnitude, " without a magnitude left out\n"}})
    if (count > 0) CommandMessage(kSyntax, err) << Plural(count, "record", "records") + why;
}

// The fit of one law: "M0 = 9.02 ± 0.05, N = 4.48 ± 0.10 (12 observations)",
// with the part of the curve it holds for in front ("before perihelion: ")
// and what was selected in the brackets.
std::string FitLine(const FittedLaw& law, const std::string& selection) {
  // PartWords gives an empty text for a law that holds for the whole curve, and then the line
  // starts with the law itself, without a colon.
  std::string line(PartWords(law.part));
  if (!line.empty()) line += ": ";
  std::string notes;
  // With 12 estimates fitted and 2 upper limits the brackets hold \"12 observations, 2 upper
  // limits left out\", followed by the reason when N was kept from the elements. Without a fit, 3
  // observations give \"3 upper limits only\" and none gives \"no observation\"; the latter can
  // happen to one side of perihelion with --split.
  if (law.fit) {
    line += LawWords(*law.fit);
    notes = Plural(law.fit->fitted, "observation", "observations");
    if (law.fit->upper_limits > 0)
      notes += ", " + Plural(law.fit->upper_limits, "upper limit", "upper limits") + " left out";
    if (!law.fit->why_n_kept.empty()) notes += "; " + law.fit->why_n_kept;
  } else {
    line += "nothing to fit";
    notes =
        law.observations == 0 ? "no observation" : Plural(law.observations, "upper limit", "upper limits") + " only";
  }
  if (!selection.empty()) notes += "; selected: " + selection;
  return line + " (" + notes + ")";
}

// The fit lines of the analysis, and with two laws the perihelion that parts them.
std::vector<std::string> FitLines(const LightCurveAnalysis& analysis) {
  std::vector<std::string> lines;
  if (analysis.laws.size() > 1)
    lines.push_back("Perihelion " + IsoDateAndTime(analysis.perihelion) + " UT, of the elements.");
  for (const FittedLaw& law : analysis.laws) lines.push_back(FitLine(law, analysis.selection));
  return lines;
}

// --- The table ------------------------------------------------------------------------

void WriteTable(const CometRecord& comet, const LightCurveAnalysis& analysis, std::string_view observations_file,
                std::ostream& out) {
  const std::string designation = Utf8Trimmed(comet.provisional_designation);
  // With a selection both counts are shown: 5 points kept of 12 give \"5 of 12 observations\". The
  // plural follows the total, not the number kept.
  const std::string counted = analysis.selection.empty()
                                  ? Plural(analysis.points.size(), "observation", "observations")
                                  : std::to_string(analysis.points.size()) + " of " +
                                        Plural(analysis.comet_points, "observation", "observations");
  out << Utf8Trimmed(comet.comet_name) << (designation.empty() ? "" : " (" + designation + ")") << ": " << counted
      << " in " << observations_file << ", elements from "
      << Cp437ToUtf8(ResolveFileName(ElementsFilePath("", ElementsFileName))) << "\n\n"
      << PadRight("Date (UT)", 16) << PadLeft("Mag.", 8) << PadLeft("r AU", 9) << PadLeft("Delta AU", 10)
      << PadLeft("Reduced", 9) << PadLeft("Law", 7) << "\n";
  // The rows appended to one text, which goes out at once.
  constexpr std::size_t kBrightnessWidth = 6;
  std::string rows;
  // The columns of the heading are 16, 8, 9, 10, 9 and 7 wide, 59 together, and the line end makes
  // 60, so 64 a row normally spares the text from growing. It is an estimate, not a limit: a
  // longer row still fits.
  rows.reserve(analysis.points.size() * 64);
  for (const LightCurvePoint& o : analysis.points) {
    AppendIsoDateAndTime(rows, o.mjd);
    rows += "  ";
    // The two blanks above and these six places make the 8 of the \"Mag.\" heading. The width is
    // unsigned, so without the test a longer brightness would make the difference wrap round to a
    // huge count. The length is taken before the conversion to UTF-8, while one byte is still one
    // column.
    if (o.brightness.size() < kBrightnessWidth) rows.append(kBrightnessWidth - o.brightness.size(), ' ');
    AppendCp437AsUtf8(rows, o.brightness);
    AppendReal(rows, o.position.sun_distance, 9, 3);
    AppendReal(rows, o.position.earth_distance, 10, 3);
    AppendReal(rows, o.reduced, 9, 2);
    AppendReal(rows, o.position.magnitude, 7, 1);
    rows += '\n';
  }
  out << rows << "\n"
      << "[ not seen, fainter than (not fitted); : uncertain. Reduced: m - 5 log Delta.\n"
      << "Law: M0 = " << FormatReal(comet.magnitude_m0, 0, 2) << ", N = " << FormatReal(comet.magnitude_n, 0, 2)
      << " of the elements.\n\n";
  for (const std::string& line : FitLines(analysis)) out << line << "\n";
}

// With a selection or two laws, each row also says whose estimate it is, by
// which method, and which law its fitted magnitude is of.
void WriteCsv(const LightCurveAnalysis& analysis, bool said_apart, std::ostream& out) {
  // `said_apart` decides the three extra columns both here and in each row; the two places have to
  // agree, or the rows no longer match the header.
  out << "date,time_ut_hours,magnitude,upper_limit,uncertain,sun_distance_au,earth_distance_au,reduced_magnitude,"
         "predicted_magnitude,fitted_magnitude"
      << (said_apart ? ",observer,method,law" : "") << "\n";
  // The rows appended to one text, which goes out at once.
  std::string rows;
  rows.reserve(analysis.points.size() * 96);
  // Writes a number and the comma after it, so it is meant for columns that another always
  // follows. The fitted magnitude can be the last of its row and is appended without this helper;
  // the extra columns bring their own comma in front.
  const auto number = [&](double x, int decimals) {
    AppendCsvNumber(rows, x, decimals);
    rows += ',';
  };
  for (const LightCurvePoint& o : analysis.points) {
    const CalendarDate date = DateFromMjd(o.mjd);
    // Chosen anew for each row by its time, since with --split the rows before and after
    // perihelion belong to different laws.
    const FittedLaw& law = LawAt(analysis.laws, o.mjd);
    AppendIsoDate(rows, date);
    rows += ',';
    number(date.hour, 6);
    number(o.magnitude, 2);
    rows += o.upper_limit ? "1," : "0,";
    rows += o.uncertain ? "1," : "0,";
    number(o.position.sun_distance, 9);
    number(o.position.earth_distance, 9);
    number(o.reduced, 4);
    number(o.position.magnitude, 4);
    // A law without a fit leaves the field empty, but the comma before it is already written, so
    // the number of columns stays the same. This occurs with --split when only one side of
    // perihelion could be fitted.
    if (law.fit) AppendCsvNumber(rows, FittedMagnitude(*law.fit, o.position), 4);
    if (said_apart) {
      const std::string_view part = PartWords(law.part);
      rows += ',';
      rows += CsvText(o.observer);
      rows += ',';
      // A blank stands for no method and becomes an empty field.
      if (o.method != ' ') rows += o.method;
      rows += ',';
      // Only the first word is kept: \"before perihelion\" has its blank at index 6 and gives
      // \"before\". The empty text of an undivided law is tested first and becomes \"all\".
      rows += part.empty() ? "all" : part.substr(0, part.find(' '));
    }
    rows += '\n';
  }
  out << rows;
}

// Why nothing can be fitted, said on `err`: no observation of the comet,
// none selected, or upper limits only.
void SayNothingToFit(const ObservationChoice& choice, const LightCurveAnalysis& analysis,
                     std::string_view observations_file, std::ostream& err) {
  std::ostream& message = CommandMessage(kSyntax, err);
  // The order of the tests matters. `comet_points` counts the comet's observations before the
  // selection and `points` those after it, so when the first is 0 the second is empty too and the
  // message would blame the selection. With 12 before and 0 after, nothing was selected; with 12
  // and 4, the four are upper limits, because this function is called only when no law has a fit.
  if (analysis.comet_points == 0 && choice.record_number)
    message << "no observation in " << observations_file << " carries the name or the designation of " << choice.shown
            << "\n";
  else if (analysis.comet_points == 0)
    message << "no observation in " << observations_file << " has " << choice.shown
            << " in its comet's name or designation\n";
  else if (analysis.points.empty())
    message << "none of the " << Plural(analysis.comet_points, "observation", "observations") << " of " << choice.shown
            << " in " << observations_file << " is selected (" << analysis.selection << "): nothing to fit\n";
  else if (analysis.selection.empty())
    message << "every observation of " << choice.shown << " in " << observations_file << " (" << analysis.points.size()
            << ") is an upper limit (\"[\"): nothing to fit\n";
  else
    message << "every selected observation of " << choice.shown << " in " << observations_file << " ("
            << analysis.points.size() << "; " << analysis.selection << ") is an upper limit (\"[\"): nothing to fit\n";
}

}  // namespace

// The command line is checked in full before a data file is read, so a wrong one gives status 2
// whatever the files hold. Output begins only after the fit has succeeded and the picture, if
// asked for, is written; until then a failure returns with no light curve on `out`.
int RunLightCurveCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Options options;
  const auto take = [&](std::string_view option, std::string_view value) {
    return TakeOption(option, value, options, err);
  };
  const std::string help = std::string(kHelpStart) + std::string(kTwoBodyHelp) + std::string(kHelpFiles) +
                           std::string(kMotionHelp) + std::string(kHelpFit);
  // A value here means that the run is over, either answered by help or version or ended by a
  // wrong command line, and it is the exit status. Nothing means that the options are filled in
  // and the work goes on.
  if (const std::optional<int> done = ReadCommandLineOrAnswer(kSyntax, arguments, take, help, out, err)) return *done;
  if (!options.comet) {
    CommandMessage(kSyntax, err) << "which comet? COMET is missing\n" << kUsage;
    return 2;
  }
  const LightCurveSelection& selection = options.selection;
  // Both dates are compared as day numbers at hour 0. The test is strict, so the same date for
  // --from and --to passes and selects that single day.
  if (selection.from && selection.to &&
      MjdFromDate(selection.to->day, selection.to->month, selection.to->year, 0) <
          MjdFromDate(selection.from->day, selection.from->month, selection.from->year, 0)) {
    CommandMessage(kSyntax, err) << "--to " << IsoDate(*selection.to) << " is before --from "
                                 << IsoDate(*selection.from) << ": no date is in between\n"
                                 << kUsage;
    return 2;
  }

  const std::optional<PlanningData> data = LoadPlanningData(kSyntax, options.planning, err);
  if (!data) return 1;
  // Set after LoadPlanningData so that the option has the last word, and before the path is built
  // below. ReadCometPoints is handed no file name either, so the global has to be right by then.
  if (options.observations) ObservationsFileName = *options.observations;
  // FindComet is given `err` for its messages and supplies the exit status as well, because a text
  // that matches no comet and one that matches several end differently (1 and 2).
  const FoundComet found = FindComet(kSyntax, data->comets, *options.comet, err);
  if (!found.record) return found.status;
  // A reference into `data`, which therefore has to stay unchanged for the rest of the function.
  const CometRecord& comet = data->comets[*found.record];

  const ObservationChoice choice = ObservationsOfComet(*options.comet, comet);
  const std::string observations_file = Cp437ToUtf8(ResolveFileName(ObservationsFilePath("", ObservationsFileName)));
  const OrbitSetup orbit = OrbitSetupFrom(comet, options.planning.motion);
  // The left-out records are collected rather than counted at once, because the selection applies
  // to them too: with --from, a record of an earlier date is not worth a note.
  std::vector<LeftOutObservation> left_out;
  std::optional<std::vector<LightCurvePoint>> points = ReadCometPoints(
      kSyntax, orbit, choice, [&](const LeftOutObservation& o) { left_out.push_back(o); }, err);
  if (!points) return 1;
  SayLeftOut(SelectedLeftOut(left_out, selection), err);
  // `age` carries over from point to point, which is how NoteOnce keeps from repeating itself for
  // a long series. Points whose position was integrated are passed over. The loop has to come
  // before the analysis, which takes the points away.
  ElementsAgeWatch age{orbit.epoch, {}};
  for (const LightCurvePoint& point : *points)
    if (!point.position.integrated)
      if (const std::optional<std::string> note = NoteOnce(age, point.mjd)) ComputationMessages(kSyntax, err)(*note);
  // The points are moved into the analysis, so `points` must not be used from here on; the table,
  // the CSV and the picture read those of `analysis`. The longitude of the site is needed to tell
  // one night from the next.
  const LightCurveAnalysis analysis =
      AnalyseLightCurve(std::move(*points), selection, options.split, orbit, data->site.longitude);
  // A single fitted law is enough to go on. With --split and estimates on one side of perihelion
  // only, that side is shown and the line of the other says \"nothing to fit\".
  if (std::none_of(analysis.laws.begin(), analysis.laws.end(), [](const FittedLaw& law) { return law.fit; })) {
    SayNothingToFit(choice, analysis, observations_file, err);
    return 1;
  }

  // The picture comes before the text, so that when it cannot be written the command returns 1
  // without a table that would look like success.
  if (options.svg &&
      !WritePicture(kSyntax, LightCurvePicture(comet, analysis, orbit, ComputationMessages(kSyntax, err)), *options.svg,
                    err))
    return 1;
  if (options.planning.csv) {
    // The same condition under which the help promises the extra columns: any option of the
    // selection, or --split. The fit lines go to `err` so that redirected output holds nothing but
    // CSV rows.
    WriteCsv(analysis, selection.Any() || options.split, out);
    for (const std::string& line : FitLines(analysis)) CommandMessage(kSyntax, err) << line << "\n";
  } else {
    WriteTable(comet, analysis, observations_file, out);
  }
  return 0;
}
