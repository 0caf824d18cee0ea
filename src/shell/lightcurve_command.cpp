#include "shell/lightcurve_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

#include "astro/calendar.h"
#include "ephemeris/position.h"
#include "ephemeris/request.h"
#include "observations/observation_record.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/run_time_error.h"
#include "platform/text_replacement.h"
#include "shell/command_line.h"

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

// A magnitude estimate outside this is a typing error, not a comet.
constexpr ClosedRange kMagnitudeRange{-30, 40};
// The least span of log r that N is fitted over. Below it r changes by
// less than 12 %, and with the usual scatter of visual estimates (0.3 mag)
// the standard error of N would be 2 or more even for twenty observations
// spread evenly over the span: N would say nothing, and drag M0 with it.
constexpr double kLeastLogRSpan = 0.05;

struct Options {
  PlanningChoices planning;  // --file and --csv
  std::optional<std::string> observations;
  std::optional<std::string> svg;    // as typed
  std::optional<std::string> comet;  // code page 437
};

bool IsSvgName(std::string_view name) {
  if (name.size() <= 4) return false;
  std::string extension(name.substr(name.size() - 4));
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return extension == ".svg" && !name.ends_with("/.svg");
}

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
  // The name ends in .svg, so that no slip of the keyboard replaces a data file with a picture.
  if (!IsSvgName(value)) {
    CommandMessage(kSyntax, err) << option << ": \"" << value << "\" is no name of an SVG file (NAME.svg)\n";
    return false;
  }
  options.svg = std::string(value);
  return true;
}

// --- The observations -----------------------------------------------------------

struct Observed {
  double mjd;              // UT
  std::string brightness;  // as stored, without the blanks around it
  double magnitude;
  bool upper_limit;        // "[": not seen, fainter than
  bool uncertain;          // ":"
  CometPosition position;  // magnitude: that of the law of the elements
  double reduced;          // m - 5 log delta
};

struct Brightness {
  double magnitude;
  bool upper_limit, uncertain;
};

std::optional<Brightness> ReadBrightness(std::string_view stored) {
  const BrightnessParts parts = SplitBrightness(stored);
  const std::optional<double> magnitude = ParseReal(parts.number);
  if (!magnitude || *magnitude < kMagnitudeRange.low || *magnitude > kMagnitudeRange.high) return std::nullopt;
  return Brightness{*magnitude, parts.fainter, parts.uncertain};
}

// The instant of an observation (MJD, UT); nothing for a date the calendar
// does not have, a year of more than four digits, or a time of day outside
// 0..999 thousandths.
std::optional<double> ObservedAt(const ObservationRecord& o) {
  if (o.obs_year < 1 || o.obs_year > 9999 || !IsCalendarDate(o.obs_day, o.obs_month, o.obs_year) ||
      !(o.day_thousandths >= 0 && o.day_thousandths < 1000))
    return std::nullopt;
  return MjdFromDate(o.obs_day, o.obs_month, o.obs_year, o.day_thousandths * 0.024);
}

// Which observations are the comet's: those whose name or designation holds
// the text of COMET; for a record number, those that carry the record's own
// name or designation, so that "1P" takes in no "C/2021 P1".
struct ObservationsOf {
  std::string text;  // a SearchForm
  bool record_number;
  std::string name, designation;  // the record's, as SearchForms
  std::string shown;              // for the messages, in UTF-8

  bool Holds(const ObservationRecord& o) const {
    if (!record_number) return NameOrDesignationHolds(o.comet_name, o.provisional_designation, text);
    return (!name.empty() && SearchForm(o.comet_name) == name) ||
           (!designation.empty() && SearchForm(o.provisional_designation) == designation);
  }
};

ObservationsOf ObservationsOfComet(std::string_view comet_text, const CometRecord& comet) {
  const std::string name = Utf8Trimmed(comet.comet_name), designation = Utf8Trimmed(comet.provisional_designation);
  const bool record_number = comet_text.starts_with('#');
  std::string shown = "\"" + Cp437ToUtf8(comet_text) + "\"";
  if (record_number && !(name.empty() && designation.empty()))
    shown =
        name + (name.empty() || designation.empty() ? "" : " ") + (designation.empty() ? "" : "(" + designation + ")");
  return {SearchForm(comet_text), record_number, SearchForm(comet.comet_name),
          SearchForm(comet.provisional_designation), shown};
}

// Every observation of the file in force that is the comet's, oldest first;
// nothing when the file cannot be read.
std::optional<std::vector<Observed>> ReadObservations(const OrbitSetup& orbit, const ObservationsOf& of,
                                                      std::string_view file_name, std::ostream& err) {
  RecordFile file(kObservationRecordSize);
  if (!OpenCommandFile(kSyntax, file, ObservationsFilePath("", ObservationsFileName), "observations file", err))
    return std::nullopt;
  const auto message = ComputationMessages(kSyntax, err);
  std::vector<Observed> observed;
  const std::int32_t records = file.Size();
  for (std::int32_t n = 0; n < records; ++n) {
    const ObservationRecord o = ReadObservationRecord(file, n);
    if (!of.Holds(o)) continue;
    const auto left_out = [&](const std::string& why) {
      CommandMessage(kSyntax, err) << "record " << n << " of " << file_name << ": " << why << "; left out\n";
    };
    const std::optional<double> mjd = ObservedAt(o);
    if (!mjd) {
      left_out(std::to_string(o.obs_year) + "-" + std::to_string(o.obs_month) + "-" + std::to_string(o.obs_day) +
               " at " + FormatReal(o.day_thousandths, 0, 0) + " thousandths of the day is no date and time");
      continue;
    }
    const std::optional<Brightness> brightness = ReadBrightness(o.brightness);
    if (!brightness) {
      left_out(IsoDateAndTime(*mjd) + " UT: the brightness \"" + Utf8Trimmed(o.brightness) + "\" is no magnitude");
      continue;
    }
    const CometPosition p = CometPositionAt(orbit, CenturiesFromMjd(*mjd), CenturiesFromEquinox(2000), message);
    observed.push_back({*mjd, std::string(Trimmed(o.brightness)), brightness->magnitude, brightness->upper_limit,
                        brightness->uncertain, p, brightness->magnitude - EarthDistanceTerm(p.earth_distance)});
  }
  std::stable_sort(observed.begin(), observed.end(),
                   [](const Observed& a, const Observed& b) { return a.mjd < b.mjd; });
  return observed;
}

// --- The fit ----------------------------------------------------------------------

struct LawFit {
  double m0, n;
  std::optional<double> m0_error;  // none from one observation
  std::optional<double> n_error;   // none when N is that of the elements
  std::size_t fitted;
  std::size_t upper_limits;
  std::string why_n_kept;  // empty when N was fitted
};

// Least squares of m - 5 log delta = M0 + N (2.5 log r) over the
// observations seen; nothing when there is none.
std::optional<LawFit> FitLaw(const std::vector<Observed>& observed, double elements_n) {
  std::vector<double> x, y;
  double least_log_r = INFINITY, most_log_r = -INFINITY;
  for (const Observed& o : observed) {
    if (o.upper_limit) continue;
    x.push_back(SunDistanceTerm(o.position.sun_distance));
    y.push_back(o.reduced);
    least_log_r = std::min(least_log_r, std::log10(o.position.sun_distance));
    most_log_r = std::max(most_log_r, std::log10(o.position.sun_distance));
  }
  const std::size_t count = x.size();
  if (count == 0) return std::nullopt;
  LawFit fit{0, elements_n, std::nullopt, std::nullopt, count, observed.size() - count, {}};
  const auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (const double value : v) sum += value;
    return sum / static_cast<double>(v.size());
  };
  // The squares of the residuals from the law fitted so far.
  const auto squares = [&] {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += std::pow(y[i] - fit.m0 - fit.n * x[i], 2);
    return sum;
  };
  const double x_mean = mean(x), y_mean = mean(y);
  const double span = most_log_r - least_log_r;
  if (count >= 3 && span >= kLeastLogRSpan) {
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < count; ++i) {
      sxx += (x[i] - x_mean) * (x[i] - x_mean);
      sxy += (x[i] - x_mean) * (y[i] - y_mean);
    }
    fit.n = sxy / sxx;
    fit.m0 = y_mean - fit.n * x_mean;
    const double variance = squares() / static_cast<double>(count - 2);
    fit.n_error = std::sqrt(variance / sxx);
    fit.m0_error = std::sqrt(variance * (1 / static_cast<double>(count) + x_mean * x_mean / sxx));
    return fit;
  }
  fit.m0 = y_mean - fit.n * x_mean;
  if (count >= 2) fit.m0_error = std::sqrt(squares() / static_cast<double>(count - 1) / static_cast<double>(count));
  fit.why_n_kept = count < 3
                       ? "N needs at least 3"
                       : "log r spans only " + FormatReal(span, 0, 3) + ", N needs " + FormatReal(kLeastLogRSpan, 0, 2);
  return fit;
}

std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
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

double FittedMagnitude(const LawFit& fit, const CometPosition& p) {
  return LawMagnitude(fit.m0, fit.n, p.earth_distance, p.sun_distance);
}

// --- The picture --------------------------------------------------------------------

std::string XmlText(std::string_view utf8) {
  std::string text;
  for (const char c : utf8) {
    switch (c) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '"':
        text += "&quot;";
        break;
      case '\'':
        text += "&apos;";
        break;
      default:
        text += c;
    }
  }
  return text;
}

// A coordinate of the picture, to a tenth of a pixel.
std::string Px(double v) { return FormatReal(v, 0, 1); }

struct Tick {
  double at;
  std::string label;
};

constexpr int kMostTicks = 7;
constexpr int kMostMagnitudeTicks = 10;

// Ticks of whole days, months or years across [from, to] (MJD): the finest
// unit that gives at most kMostTicks of them.
std::vector<Tick> DateTicks(double from, double to) {
  const double span = to - from;
  std::vector<Tick> ticks;
  for (const int days : {1, 2, 5, 10}) {
    if (span / days > kMostTicks) continue;
    for (double mjd = std::ceil(from); mjd <= to; ++mjd) {
      const CalendarDate date = DateFromMjd(mjd);
      // Ticks on the same days of every month, none on the 31st but the first.
      if ((date.day - 1) % days == 0 && (days == 1 || date.day + days <= 31))
        ticks.push_back({mjd, IsoDate({date.day, date.month, date.year, 0})});
    }
    return ticks;
  }
  const CalendarDate first = DateFromMjd(from);
  for (const int months : {1, 2, 3, 6}) {
    if (span / (30.44 * months) > kMostTicks) continue;
    for (int month = first.year * 12 + first.month - 1;; ++month) {
      const auto year = static_cast<std::int16_t>(month / 12);
      const auto of_year = static_cast<std::int16_t>(month % 12 + 1);
      const double mjd = MjdFromDate(1, of_year, year, 0);
      if (mjd > to) break;
      if (mjd >= from && (of_year - 1) % months == 0)
        ticks.push_back({mjd, ZeroPadded(year, 4) + "-" + ZeroPadded(of_year, 2)});
    }
    return ticks;
  }
  for (const int years : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000}) {
    if (span / (365.25 * years) > kMostTicks) continue;
    for (int year = (first.year / years) * years;; year += years) {
      const double mjd = MjdFromDate(1, 1, static_cast<std::int16_t>(year), 0);
      if (mjd > to) break;
      if (mjd >= from) ticks.push_back({mjd, ZeroPadded(year, 4)});
    }
    break;
  }
  return ticks;
}

std::vector<Tick> MagnitudeTicks(double brightest, double faintest) {
  std::vector<Tick> ticks;
  for (const double step : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0}) {
    if ((faintest - brightest) / step > kMostMagnitudeTicks) continue;
    for (double k = std::ceil(brightest / step); k * step <= faintest; ++k)
      ticks.push_back({k * step, CsvNumber(k * step, step < 1 ? 1 : 0)});
    break;
  }
  return ticks;
}

struct Frame {
  double left = 80, right = 780, top = 60, bottom = 430;
  double first_mjd, last_mjd;
  double brightest, faintest;
  double X(double mjd) const { return left + (mjd - first_mjd) / (last_mjd - first_mjd) * (right - left); }
  // Bright at the top; a curve far outside is held just beyond the frame,
  // where the clipping hides it.
  double Y(double m) const {
    return std::clamp(top + (m - brightest) / (faintest - brightest) * (bottom - top), top - 5, bottom + 5);
  }
};

constexpr int kCurveSamples = 240;

struct Curves {
  std::vector<double> mjd, law, fitted;
};

Curves SampleCurves(const OrbitSetup& orbit, const LawFit& fit, double from, double to, TextSink message) {
  Curves curves;
  for (int i = 0; i <= kCurveSamples; ++i) {
    const double mjd = from + (to - from) * i / kCurveSamples;
    const CometPosition p = CometPositionAt(orbit, CenturiesFromMjd(mjd), CenturiesFromEquinox(2000), message);
    if (!std::isfinite(p.magnitude) || !std::isfinite(FittedMagnitude(fit, p))) continue;
    curves.mjd.push_back(mjd);
    curves.law.push_back(p.magnitude);
    curves.fitted.push_back(FittedMagnitude(fit, p));
  }
  return curves;
}

// The frame around the observations, widened for the curves by no more
// than two magnitudes either way, so that a curve that runs off to a close
// approach does not squeeze the points together.
Frame FrameFor(const std::vector<Observed>& observed, const Curves& curves, double from, double to) {
  Frame frame;
  frame.first_mjd = from;
  frame.last_mjd = to;
  double brightest = INFINITY, faintest = -INFINITY;
  for (const Observed& o : observed) {
    brightest = std::min(brightest, o.magnitude);
    faintest = std::max(faintest, o.magnitude);
  }
  const double low = brightest - 2, high = faintest + 2;
  for (const std::vector<double>* curve : {&curves.law, &curves.fitted})
    for (const double m : *curve) {
      brightest = std::min(brightest, std::max(m, low));
      faintest = std::max(faintest, std::min(m, high));
    }
  const double margin = std::max(0.25, (faintest - brightest) * 0.05);
  frame.brightest = brightest - margin;
  frame.faintest = faintest + margin;
  return frame;
}

std::string Polyline(const Frame& frame, const Curves& curves, const std::vector<double>& magnitudes,
                     std::string_view attributes) {
  std::string points;
  for (std::size_t i = 0; i < magnitudes.size(); ++i) {
    if (i > 0) points += ' ';
    points += Px(frame.X(curves.mjd[i]));
    points += ',';
    points += Px(frame.Y(magnitudes[i]));
  }
  return "<polyline " + std::string(attributes) + " fill=\"none\" points=\"" + points + "\"/>";
}

std::string TextAt(double x, double y, std::string_view anchor, std::string_view text,
                   std::string_view attributes = {}) {
  return "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" text-anchor=\"" + std::string(anchor) + "\"" +
         (attributes.empty() ? "" : " ") + std::string(attributes) + ">" + XmlText(text) + "</text>";
}

// The mark of an observation: a dot seen, a ring uncertain, a triangle
// pointing to the fainter side for "not seen, fainter than".
std::string Mark(const Observed& o, double x, double y) {
  const std::string tip = "<title>" + XmlText(IsoDateAndTime(o.mjd) + " UT: " + Cp437ToUtf8(o.brightness)) + "</title>";
  if (o.upper_limit)
    return "<path class=\"limit\" fill=\"none\" d=\"M" + Px(x - 5) + "," + Px(y - 3) + " L" + Px(x + 5) + "," +
           Px(y - 3) + " L" + Px(x) + "," + Px(y + 5) + " Z\">" + tip + "</path>";
  return std::string("<circle class=\"") + (o.uncertain ? "uncertain\" fill=\"#fff\"" : "seen\" fill=\"#000\"") +
         " cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"3.5\">" + tip + "</circle>";
}

constexpr std::string_view kLawStyle = "class=\"law\" stroke=\"#1f5fbf\" stroke-width=\"1.6\" stroke-dasharray=\"7 4\"";
constexpr std::string_view kFitStyle = "class=\"fit\" stroke=\"#c0392b\" stroke-width=\"2\"";

std::vector<std::string> SvgPicture(const CometRecord& comet, const std::vector<Observed>& observed, const LawFit& fit,
                                    const OrbitSetup& orbit, TextSink message) {
  double from = observed.front().mjd, to = observed.back().mjd;
  const double margin = std::max(1.0, (to - from) * 0.04);
  from -= margin;
  to += margin;
  const Curves curves = SampleCurves(orbit, fit, from, to, message);
  const Frame f = FrameFor(observed, curves, from, to);

  const std::string name = Utf8Trimmed(comet.comet_name);
  const std::string designation = Utf8Trimmed(comet.provisional_designation);
  const std::string title =
      "Light curve of " + name + (designation.empty() ? "" : (name.empty() ? "" : " ") + ("(" + designation + ")"));
  std::vector<std::string> svg = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"820\" height=\"540\" "
      "viewBox=\"0 0 820 540\" font-family=\"DejaVu Sans, Helvetica, Arial, sans-serif\" font-size=\"12\">",
      "<title>" + XmlText(title) + "</title>",
      "<defs><clipPath id=\"frame\"><rect x=\"" + Px(f.left) + "\" y=\"" + Px(f.top) + "\" width=\"" +
          Px(f.right - f.left) + "\" height=\"" + Px(f.bottom - f.top) + "\"/></clipPath></defs>",
      "<rect width=\"820\" height=\"540\" fill=\"#fff\"/>",
      TextAt(430, 28, "middle", title, "font-size=\"18\" font-weight=\"bold\""),
      TextAt(430, 46, "middle",
             Plural(observed.size(), "observation", "observations") + "; m = M0 + 5 log \u0394 + 2.5 N log r",
             "fill=\"#555\""),
  };
  svg.push_back("<g stroke=\"#ddd\" stroke-width=\"1\">");
  const std::vector<Tick> date_ticks = DateTicks(from, to);
  const std::vector<Tick> magnitude_ticks = MagnitudeTicks(f.brightest, f.faintest);
  for (const Tick& t : date_ticks)
    svg.push_back("<line x1=\"" + Px(f.X(t.at)) + "\" y1=\"" + Px(f.top) + "\" x2=\"" + Px(f.X(t.at)) + "\" y2=\"" +
                  Px(f.bottom) + "\"/>");
  for (const Tick& t : magnitude_ticks)
    svg.push_back("<line x1=\"" + Px(f.left) + "\" y1=\"" + Px(f.Y(t.at)) + "\" x2=\"" + Px(f.right) + "\" y2=\"" +
                  Px(f.Y(t.at)) + "\"/>");
  svg.push_back("</g>");
  svg.push_back("<rect x=\"" + Px(f.left) + "\" y=\"" + Px(f.top) + "\" width=\"" + Px(f.right - f.left) +
                "\" height=\"" + Px(f.bottom - f.top) + "\" fill=\"none\" stroke=\"#000\"/>");
  for (const Tick& t : date_ticks) svg.push_back(TextAt(f.X(t.at), f.bottom + 18, "middle", t.label));
  for (const Tick& t : magnitude_ticks) svg.push_back(TextAt(f.left - 8, f.Y(t.at) + 4, "end", t.label));
  svg.push_back(TextAt(430, f.bottom + 40, "middle", "Date (UT)"));
  svg.push_back("<text x=\"24\" y=\"" + Px((f.top + f.bottom) / 2) +
                "\" text-anchor=\"middle\" transform=\"rotate(-90 24 " + Px((f.top + f.bottom) / 2) +
                ")\">Total magnitude</text>");

  svg.push_back("<g clip-path=\"url(#frame)\">");
  // The dashes of the stored law over the fitted line, so that both show where they meet.
  svg.push_back(Polyline(f, curves, curves.fitted, kFitStyle));
  svg.push_back(Polyline(f, curves, curves.law, kLawStyle));
  svg.push_back("</g>");
  svg.push_back("<g class=\"observations\" stroke=\"#000\" stroke-width=\"1.2\">");
  for (const Observed& o : observed) svg.push_back(Mark(o, f.X(o.mjd), f.Y(o.magnitude)));
  svg.push_back("</g>");

  // The legend, below the frame where it hides no point.
  const double row1 = f.bottom + 72, row2 = f.bottom + 94;
  const std::string law_label = "Law of the elements: M0 = " + FormatReal(comet.magnitude_m0, 0, 2) +
                                ", N = " + FormatReal(comet.magnitude_n, 0, 2);
  const std::string fit_label = "Fitted: M0 = " + FormatReal(fit.m0, 0, 2) + ", N = " + FormatReal(fit.n, 0, 2) +
                                (fit.why_n_kept.empty() ? "" : " of the elements");
  svg.push_back("<line " + std::string(kLawStyle) + " x1=\"80\" y1=\"" + Px(row1 - 4) + "\" x2=\"110\" y2=\"" +
                Px(row1 - 4) + "\"/>");
  svg.push_back(TextAt(118, row1, "start", law_label));
  svg.push_back("<line " + std::string(kFitStyle) + " x1=\"440\" y1=\"" + Px(row1 - 4) + "\" x2=\"470\" y2=\"" +
                Px(row1 - 4) + "\"/>");
  svg.push_back(TextAt(478, row1, "start", fit_label));
  svg.push_back("<g stroke=\"#000\" stroke-width=\"1.2\">");
  svg.push_back("<circle fill=\"#000\" cx=\"95\" cy=\"" + Px(row2 - 4) + "\" r=\"3.5\"/>");
  svg.push_back("<circle fill=\"#fff\" cx=\"305\" cy=\"" + Px(row2 - 4) + "\" r=\"3.5\"/>");
  svg.push_back("<path fill=\"none\" d=\"M450," + Px(row2 - 7) + " L460," + Px(row2 - 7) + " L455," + Px(row2 + 1) +
                " Z\"/>");
  svg.push_back("</g>");
  svg.push_back(TextAt(118, row2, "start", "observation"));
  svg.push_back(TextAt(318, row2, "start", "uncertain ( : )"));
  svg.push_back(TextAt(478, row2, "start", "not seen, fainter than ( [ ), not fitted"));
  svg.push_back("</svg>");
  return svg;
}

bool WriteSvg(const std::string& path, const std::vector<std::string>& lines, std::ostream& err) {
  TextReplacement file;
  if (file.Start(path, TextStart::kEmpty)) {
    for (const std::string& line : lines) file.WriteLine(line);
    if (file.Commit()) return true;
  }
  CommandMessage(kSyntax, err) << "cannot write " << path << "\n";
  return false;
}

// --- The table ------------------------------------------------------------------------

void WriteTable(const CometRecord& comet, const std::vector<Observed>& observed, const LawFit& fit,
                std::string_view observations_file, std::ostream& out) {
  const std::string designation = Utf8Trimmed(comet.provisional_designation);
  out << Utf8Trimmed(comet.comet_name) << (designation.empty() ? "" : " (" + designation + ")") << ": "
      << Plural(observed.size(), "observation", "observations") << " in " << observations_file << ", elements from "
      << Cp437ToUtf8(ResolveFileName(ElementsFilePath("", ElementsFileName))) << "\n\n"
      << PadRight("Date (UT)", 16) << PadLeft("Mag.", 8) << PadLeft("r AU", 9) << PadLeft("Delta AU", 10)
      << PadLeft("Reduced", 9) << PadLeft("Law", 7) << "\n";
  for (const Observed& o : observed)
    out << IsoDateAndTime(o.mjd) << "  " << Cp437ToUtf8(PadLeft(o.brightness, 6))
        << FormatReal(o.position.sun_distance, 9, 3) << FormatReal(o.position.earth_distance, 10, 3)
        << FormatReal(o.reduced, 9, 2) << FormatReal(o.position.magnitude, 7, 1) << "\n";
  out << "\n"
      << "[ not seen, fainter than (not fitted); : uncertain. Reduced: m - 5 log Delta.\n"
      << "Law: M0 = " << FormatReal(comet.magnitude_m0, 0, 2) << ", N = " << FormatReal(comet.magnitude_n, 0, 2)
      << " of the elements.\n\n"
      << FitLine(fit) << "\n";
}

void WriteCsv(const std::vector<Observed>& observed, const LawFit& fit, std::ostream& out) {
  out << "date,time_ut_hours,magnitude,upper_limit,uncertain,sun_distance_au,earth_distance_au,reduced_magnitude,"
         "predicted_magnitude,fitted_magnitude\n";
  for (const Observed& o : observed) {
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

  try {
    const std::optional<PlanningData> data = LoadPlanningData(kSyntax, options.planning, err);
    if (!data) return 1;
    if (options.observations) ObservationsFileName = *options.observations;
    const FoundComet found = FindComet(kSyntax, data->comets, *options.comet, err);
    if (!found.record) return found.status;
    const CometRecord& comet = data->comets[*found.record];

    const ObservationsOf of = ObservationsOfComet(*options.comet, comet);
    const std::string observations_file = Cp437ToUtf8(ResolveFileName(ObservationsFilePath("", ObservationsFileName)));
    const OrbitSetup orbit = OrbitSetupFrom(comet);
    const std::optional<std::vector<Observed>> observed = ReadObservations(orbit, of, observations_file, err);
    if (!observed) return 1;
    const std::optional<LawFit> fit = FitLaw(*observed, comet.magnitude_n);
    if (!fit) {
      if (observed->empty() && of.record_number)
        CommandMessage(kSyntax, err) << "no observation in " << observations_file
                                     << " carries the name or the designation of " << of.shown << "\n";
      else if (observed->empty())
        CommandMessage(kSyntax, err) << "no observation in " << observations_file << " has " << of.shown
                                     << " in its comet's name or designation\n";
      else
        CommandMessage(kSyntax, err) << "every observation of " << of.shown << " in " << observations_file << " ("
                                     << observed->size() << ") is an upper limit (\"[\"): nothing to fit\n";
      return 1;
    }

    const auto message = ComputationMessages(kSyntax, err);
    if (options.svg && !WriteSvg(*options.svg, SvgPicture(comet, *observed, *fit, orbit, message), err)) return 1;
    if (options.planning.csv) {
      WriteCsv(*observed, *fit, out);
      CommandMessage(kSyntax, err) << FitLine(*fit) << "\n";
    } else {
      WriteTable(comet, *observed, *fit, observations_file, out);
    }
    return 0;
  } catch (const RunTimeError& error) {
    CommandMessage(kSyntax, err) << error.what() << "\n";
    return 1;
  }
}
