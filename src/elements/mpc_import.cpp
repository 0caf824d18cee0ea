// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/mpc_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "astro/calendar.h"
#include "elements/element_checks.h"
#include "platform/pascal_text.h"
#include "platform/real48.h"

namespace {

// Columns are counted from 1, as the list's own documentation counts them.
struct Columns {
  std::size_t first, last;
};

struct RealField {
  Columns at;
  const char* what;
  OpenRange range;
};

struct WholeField {
  Columns at;
  const char* what;
  WholeRange range;
};

constexpr WholeField kYear{{15, 18}, "perihelion year", kPerihelionYearRange};
constexpr WholeField kMonth{{20, 21}, "perihelion month", kPerihelionMonthRange};
constexpr RealField kDay{{23, 29}, "perihelion day", kPerihelionDayRange};
constexpr RealField kDistance{{31, 39}, "perihelion distance", kPerihelionDistanceRange};
constexpr RealField kEccentricity{{42, 49}, "eccentricity", kEccentricityRange};
constexpr RealField kArgPerihelion{{52, 59}, "argument of perihelion", kAngleRange};
constexpr RealField kNode{{62, 69}, "longitude of the ascending node", kAngleRange};
constexpr RealField kInclination{{72, 79}, "inclination", kAngleRange};
constexpr Columns kEpoch{82, 89};
// The list gives each comet's total magnitude as m = H + 5 log delta + 2.5 G log r,
// with H the "absolute magnitude" and G the "slope parameter" (the circulars
// print the same law as M1 and K1 = 2.5 G). That is this program's law with
// M0 = H and N = G, so both are taken as they stand.
constexpr RealField kAbsoluteMagnitude{{92, 95}, "absolute magnitude", kMagnitudeM0Range};
constexpr RealField kSlope{{97, 100}, "slope parameter", kMagnitudeNRange};
constexpr Columns kDesignationAndName{103, 158};
// Documented as columns 160-168, but references such as "MPEC 2026-TI5" run on.
constexpr Columns kReference{160, 180};

constexpr std::size_t kDesignationCapacity = 12;
constexpr std::string_view kImportRemark = "MPC elements";
constexpr std::string_view kNoMagnitudeRemark = "No magnitude parameters: M0, N set to 0";
constexpr double kEquinox = 2000;

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).append(1, '"');
  return quoted;
}

std::string ColumnsText(Columns at) { return "columns " + std::to_string(at.first) + "-" + std::to_string(at.last); }

std::string BoundText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Reads the fields of one line; the first fault found is the line's reason.
class LineFields {
 public:
  explicit LineFields(std::string_view line) : line_(line) {}

  // Columns beyond the end of the line read as blank.
  std::string_view Text(Columns at) const {
    if (at.first > line_.size()) return {};
    return Trimmed(line_.substr(at.first - 1, at.last - at.first + 1));
  }

  double Real(const RealField& field) {
    const std::optional<double> value = ParsedReal(field.what, field.at);
    if (value && !(*value > field.range.low && *value < field.range.high))
      Refuse(std::string(field.what) + " " + std::string(Text(field.at)) + " is out of range (greater than " +
             BoundText(field.range.low) + " and less than " + BoundText(field.range.high) + ")");
    return value.value_or(0);
  }

  std::int16_t Whole(const WholeField& field) {
    const std::string_view text = Text(field.at);
    const std::optional<std::int32_t> value = ParseInt(text);
    if (!value) {
      NotANumber(field.what, field.at);
      return 0;
    }
    if (*value < field.range.first || *value > field.range.last) {
      Refuse(std::string(field.what) + " " + std::string(text) + " is out of range (" +
             std::to_string(field.range.first) + " to " + std::to_string(field.range.last) + ")");
      return 0;
    }
    return static_cast<std::int16_t>(*value);
  }

  void Refuse(std::string reason) {
    if (reason_.empty()) reason_ = std::move(reason);
  }
  const std::string& reason() const { return reason_; }

 private:
  std::optional<double> ParsedReal(const char* what, Columns at) {
    const std::optional<double> value = ParseReal(Text(at));
    if (!value) NotANumber(what, at);
    return value;
  }

  void NotANumber(const char* what, Columns at) {
    const std::string_view text = Text(at);
    Refuse(std::string(what) + " (" + ColumnsText(at) + ") " +
           (text.empty() ? "is missing" : "is not a number: " + Quoted(text)));
  }

  std::string_view line_;
  std::string reason_;
};

struct DesignationAndName {
  std::string_view designation, name;
};

DesignationAndName SplitDesignation(std::string_view text) {
  // "C/2023 A3 (Tsuchinshan-ATLAS)": the name stands in brackets.
  const std::size_t bracket = text.find(" (");
  if (bracket != std::string_view::npos && text.back() == ')')
    return {Trimmed(text.substr(0, bracket)), Trimmed(text.substr(bracket + 2, text.size() - bracket - 3))};
  // "12P/Pons-Brooks", "73P-BT/Schwassmann-Wachmann": a numbered comet's name follows the slash.
  const std::size_t slash = text.find('/');
  if (slash != std::string_view::npos && IsDigit(text.front())) return {text.substr(0, slash), text.substr(slash + 1)};
  // "P/2026 N2": a comet that has no name yet.
  return {text, {}};
}

// "20261112" as "2026-11-12"; nothing when the text is not eight digits
// that name a day of the calendar.
std::optional<std::string> EpochText(std::string_view digits) {
  if (digits.size() != 8 || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  const auto part = [&](std::size_t from, std::size_t length) {
    return static_cast<std::int16_t>(ParseInt(digits.substr(from, length)).value_or(0));
  };
  if (!IsCalendarDate(part(6, 2), part(4, 2), part(0, 4))) return std::nullopt;
  return std::string(digits.substr(0, 4)) + "-" + std::string(digits.substr(4, 2)) + "-" +
         std::string(digits.substr(6, 2));
}

// Kepler's third law in years and AU. Open orbits have no period, and one
// beyond what the field holds is stored as none.
double PeriodYears(double q, double e) {
  if (e >= 1) return 0;
  const double period = std::pow(q / (1 - e), 1.5);
  return period > kMaxPeriodYears ? 0 : Real48Round(period);
}

}  // namespace

std::variant<CometRecord, std::string> CometFromMpcLine(std::string_view line) {
  if (Trimmed(line).empty()) return std::string("blank line");
  LineFields fields(line);
  CometRecord record;
  record.perihelion_year = fields.Whole(kYear);
  record.perihelion_month = fields.Whole(kMonth);
  record.perihelion_day = fields.Real(kDay);
  if (!PerihelionDayInMonth(record.perihelion_day, record.perihelion_month, record.perihelion_year))
    fields.Refuse("perihelion day " + std::string(fields.Text(kDay.at)) + " is not a day of " +
                  std::string(fields.Text(kYear.at)) + "-" + std::string(fields.Text(kMonth.at)));
  record.perihelion_distance = fields.Real(kDistance);
  record.eccentricity = fields.Real(kEccentricity);
  record.arg_perihelion = fields.Real(kArgPerihelion);
  record.ascending_node = fields.Real(kNode);
  record.inclination = fields.Real(kInclination);
  const std::string_view epoch = fields.Text(kEpoch);
  const std::optional<std::string> epoch_text = EpochText(epoch);
  if (!epoch.empty() && !epoch_text)
    fields.Refuse("epoch (" + ColumnsText(kEpoch) + ") is not a date: " + Quoted(epoch));
  // A magnitude law with either parameter missing is no law: both stay 0, and
  // a remark says so.
  const bool no_magnitude = fields.Text(kAbsoluteMagnitude.at).empty() || fields.Text(kSlope.at).empty();
  if (!no_magnitude) {
    record.magnitude_m0 = fields.Real(kAbsoluteMagnitude);
    record.magnitude_n = fields.Real(kSlope);
  }

  const DesignationAndName parts = SplitDesignation(fields.Text(kDesignationAndName));
  if (parts.designation.empty())
    fields.Refuse("no designation and name in " + ColumnsText(kDesignationAndName));
  else if (parts.designation.size() > kDesignationCapacity)
    fields.Refuse("designation " + Quoted(parts.designation) + " is longer than " +
                  std::to_string(kDesignationCapacity) + " characters");
  if (!fields.reason().empty()) return fields.reason();

  record.comet_name = PadCometName(parts.name.empty() ? parts.designation : parts.name);
  record.provisional_designation = PadDesignation(parts.designation);
  record.discovery_date = PadDateText("");
  record.epoch_text = PadDateText(epoch_text.value_or(""));
  record.equinox = kEquinox;
  record.period_years = PeriodYears(record.perihelion_distance, record.eccentricity);
  record.remarks[0] = std::string(kImportRemark) + (epoch_text ? ", epoch " + *epoch_text : ", no epoch (unperturbed)");
  const std::string_view reference = fields.Text(kReference);
  if (!reference.empty()) record.remarks[1] = "Reference: " + std::string(reference);
  if (no_magnitude) record.remarks[2] = std::string(kNoMagnitudeRemark);
  return record;
}

CometRecord RefreshedRecord(const CometRecord& stored, const CometRecord& listed, bool take_magnitudes) {
  CometRecord record = stored;
  record.epoch_text = listed.epoch_text;
  record.period_years = listed.period_years;
  record.equinox = listed.equinox;
  record.perihelion_distance = listed.perihelion_distance;
  record.eccentricity = listed.eccentricity;
  record.arg_perihelion = listed.arg_perihelion;
  record.ascending_node = listed.ascending_node;
  record.inclination = listed.inclination;
  record.perihelion_day = listed.perihelion_day;
  record.perihelion_month = listed.perihelion_month;
  record.perihelion_year = listed.perihelion_year;
  if (stored.remarks[0].view().starts_with(kImportRemark)) {
    record.remarks[0] = listed.remarks[0];
    record.remarks[1] = listed.remarks[1];
  }
  const bool has_law = stored.magnitude_m0 != 0 || stored.magnitude_n != 0;
  if (take_magnitudes || !has_law) {
    record.magnitude_m0 = listed.magnitude_m0;
    record.magnitude_n = listed.magnitude_n;
    if (stored.remarks[2].size() == 0 || stored.remarks[2].view() == kNoMagnitudeRemark)
      record.remarks[2] = listed.remarks[2];
  }
  return record;
}

std::string DesignationKey(std::string_view designation) {
  std::string key = WithoutBlanks(designation);
  for (char& c : key) c = UpCase(c);
  return key;
}
