// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/icq_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "astro/calendar.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "platform/plain_text.h"
#include "tools/icq.h"
#include "tools/icq_columns.h"

using icq::At;
using icq::Columns;
using icq::DigitsValue;
using icq::IsCapital;
using icq::IsMark;
using icq::IsNumberCharacter;
using icq::IsSmall;
using icq::KeptColumnsRemark;
using icq::kKeptDecimals;
using icq::kTailMarkColumn;

namespace {

std::string ColumnsText(Columns columns) {
  return columns.first == columns.last
             ? "column " + std::to_string(columns.first)
             : "columns " + std::to_string(columns.first) + "-" + std::to_string(columns.last);
}

// The columns of the fields.
constexpr Columns kNumber{1, 3};
constexpr Columns kDesignation{4, 10};
constexpr Columns kComet{1, 11};
constexpr Columns kDate{12, 25};
constexpr Columns kYear{12, 15};
constexpr Columns kMonth{17, 18};
constexpr Columns kDay{20, 21};
constexpr Columns kHundredths{23, 24};
constexpr std::size_t kThousandthsColumn = 25;
constexpr Columns kMethod{27, 27};
constexpr Columns kMagnitude{28, 33};
constexpr Columns kReference{34, 35};
constexpr Columns kAperture{36, 40};
constexpr Columns kInstrument{41, 41};
constexpr Columns kFocalRatio{42, 43};
constexpr Columns kMagnification{44, 47};
constexpr Columns kComa{49, 54};
constexpr Columns kCondensation{56, 57};
constexpr Columns kTail{kTailMarkColumn, 63};
constexpr Columns kPositionAngle{65, 67};
constexpr Columns kObserver{76, 80};

// Lines of the CCD extension run on from column 81; the ICQ gives them 130
// columns and more.
constexpr std::size_t kExtendedLineLength = 130;

// What an observation can be: a damaged archive gives years and magnitudes
// beyond these.
constexpr int kFirstYear = 1000, kLastYear = 2999;
constexpr double kBrightest = -15, kFaintest = 30;

IcqLineSkipped Skipped(std::string reason) { return {std::move(reason), false}; }
IcqLineSkipped Implausible(std::string reason) { return {std::move(reason), true}; }

// The designation in the record's form from columns 1-11, or nothing.
std::optional<std::string> DesignationOf(std::string_view line) {
  const std::string_view number = Trimmed(At(line, kNumber));
  const char tenth = line[9], eleventh = line[10];
  // Small letters in 10 and 11 name a fragment, a capital in 11 as well.
  std::string fragment;
  std::string_view provisional = At(line, kDesignation);
  if (IsSmall(tenth) && IsSmall(eleventh)) {
    fragment = {UpCase(tenth), UpCase(eleventh)};
    provisional.remove_suffix(1);
  } else if (IsSmall(eleventh) || IsCapital(eleventh)) {
    fragment = {UpCase(eleventh)};
  } else if (eleventh != ' ') {
    return std::nullopt;
  } else if (IsSmall(tenth)) {
    fragment = {UpCase(tenth)};
    provisional.remove_suffix(1);
  }
  provisional = TrimmedRight(provisional);

  std::string designation;
  if (IsDigits(number)) {
    if (!provisional.empty()) return std::nullopt;
    designation.append(number).append(1, 'P');
  } else {
    if (!number.empty() && number != "P") return std::nullopt;
    // The year, the half-month letter and what follows it: "1995O1", "2019LD2".
    if (provisional.size() < 6 || !IsDigits(provisional.substr(0, 4)) || !IsCapital(provisional[4]) ||
        !std::all_of(provisional.begin() + 5, provisional.end(), [](char c) { return IsDigit(c) || IsCapital(c); }))
      return std::nullopt;
    designation.append(1, number.empty() ? 'C' : 'P').append(1, '/').append(provisional.substr(0, 4));
    designation.append(1, ' ').append(provisional.substr(4));
  }
  if (!fragment.empty()) designation.append(1, '-').append(fragment);
  return designation;
}

struct DateColumns {
  std::int16_t year, month, day;
  double day_thousandths;
};

// Year, month and day with two or three decimals, the separating columns blank.
std::optional<DateColumns> DateOf(std::string_view line) {
  const std::string_view year = At(line, kYear), month = At(line, kMonth), day = At(line, kDay),
                         hundredths = At(line, kHundredths);
  const char thousandths = line[kThousandthsColumn - 1];
  if (!IsDigits(year) || !IsDigits(month) || !IsDigits(day) || !IsDigits(hundredths) || line[15] != ' ' ||
      line[18] != ' ' || line[21] != '.' || !(thousandths == ' ' || IsDigit(thousandths)))
    return std::nullopt;
  const auto whole = [](std::string_view digits) { return static_cast<std::int16_t>(DigitsValue(digits)); };
  DateColumns date{whole(year), whole(month), whole(day), 0};
  if (!IsCalendarDate(date.day, date.month, date.year)) return std::nullopt;
  date.day_thousandths = DigitsValue(hundredths) * 10 + (thousandths == ' ' ? 0 : thousandths - '0');
  return date;
}

// Columns 28-33 as the input form stores a brightness ("[" first, ":"
// last, in 6; six blanks where no magnitude was given), and the magnitude.
struct Brightness {
  decltype(ObservationRecord::brightness) stored;
  std::optional<double> magnitude;
};
std::optional<Brightness> BrightnessOf(std::string_view line) {
  std::string_view field = At(line, kMagnitude);
  const bool fainter = field.front() == '[';
  const bool uncertain = field.back() == ':';
  if (fainter) field.remove_prefix(1);
  if (uncertain) field.remove_suffix(1);
  const std::string_view number = Trimmed(field);
  Brightness brightness;
  if (number.empty() && !fainter && !uncertain) {
    brightness.stored.AssignPadded("", 6);
    return brightness;
  }
  // A magnitude without its marks: digits with a point and a sign.
  if (!std::all_of(number.begin(), number.end(), IsNumberCharacter)) return std::nullopt;
  brightness.magnitude = ParseReal(number);
  if (!brightness.magnitude) return std::nullopt;
  std::array<char, kMagnitude.last - kMagnitude.first + 1> text;
  std::size_t size = 0;
  if (fainter) text[size++] = '[';
  size = static_cast<std::size_t>(std::copy(number.begin(), number.end(), text.begin() + size) - text.begin());
  if (uncertain) text[size++] = ':';
  brightness.stored.AssignPadded(std::string_view(text.data(), size), 6);
  return brightness;
}

// The columns of a field of the record, and what the field holds.
struct TextField {
  Columns at;
  const char* what;
};

// The fields of a line read as texts into the record's fields; the first
// that the record cannot hold is remembered as the reason why the line
// cannot be taken.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  // The text of the columns without the blanks around it, padded to
  // `capacity`.
  template <std::size_t N>
  void Text(CountedString<N>& stored, const TextField& field, std::size_t capacity = N) {
    Hold(stored, field, Trimmed(At(line_, field.at)), capacity);
  }
  // A coma or a tail: a mark, then the number, without the blanks around
  // and between them.
  template <std::size_t N>
  void MarkedText(CountedString<N>& stored, const TextField& field) {
    const std::string_view text = Trimmed(At(line_, field.at));
    if (text.empty() || !IsMark(text.front())) return Hold(stored, field, text, N);
    const std::string_view number = Trimmed(text.substr(1));
    std::array<char, kIcqLineLength> marked;
    marked[0] = text.front();
    std::copy(number.begin(), number.end(), marked.begin() + 1);
    Hold(stored, field, std::string_view(marked.data(), number.size() + 1), N);
  }
  const std::string& reason() const { return reason_; }

 private:
  template <std::size_t N>
  void Hold(CountedString<N>& stored, const TextField& field, std::string_view text, std::size_t capacity) {
    if (text.size() > capacity && reason_.empty())
      reason_ = std::string(field.what) + " \"" + std::string(text) + "\" (" + ColumnsText(field.at) +
                ") is longer than the " + std::to_string(capacity) + " characters the record holds";
    stored.AssignPadded(text, capacity);
  }
  std::string_view line_;
  std::string reason_;
};

bool HasControlBytes(std::string_view text) {
  // Every byte looked at, without stopping at the first control byte, which
  // lets the compiler look at many at once.
  unsigned control = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    control |= static_cast<unsigned>(byte < 0x20) | static_cast<unsigned>(byte == 0x7f);
  }
  return control != 0;
}

// The kept columns of `line` that its observation `o` does not give back:
// the notes and the unit, the decimals of the day where the record's own
// rule gives others, and a tail's mark in 58 where it would go into 59.
CountedString<50> KeptColumnsOf(std::string_view line, const ObservationRecord& o) {
  std::array<char, kIcqLineLength> kept;
  std::copy(line.begin(), line.end(), kept.begin());
  const std::string_view decimals = At(line, kKeptDecimals);
  if (decimals[2] == ' ' && DigitsValue(decimals.substr(0, 2)) == DayHundredths(o.day_thousandths))
    std::fill_n(kept.begin() + kKeptDecimals.first - 1, decimals.size(), ' ');
  if (line[kTailMarkColumn] != ' ') kept[kTailMarkColumn - 1] = ' ';
  return KeptColumnsRemark(std::string_view(kept.data(), kept.size()));
}

}  // namespace

std::variant<ObservationRecord, IcqLineSkipped> ObservationFromIcqLine(std::string_view text) {
  if (Trimmed(text).empty()) return Skipped("blank line");
  if (HasControlBytes(text)) return Skipped("a control byte in the line \"" + ShownLine(TrimmedRight(text)) + "\"");
  if (text.starts_with(kIcqTemplateLine.substr(0, 10))) return Skipped("the template line of the columns");
  const std::string_view beyond = text.size() > kIcqLineLength ? text.substr(kIcqLineLength) : std::string_view();
  if (!Trimmed(beyond).empty() && text.size() < kExtendedLineLength)
    return Skipped("a line of " + Plural(TrimmedRight(text).size(), "column", "columns") + ": an ICQ line has 80, or " +
                   std::to_string(kExtendedLineLength) + " and more with the CCD extension");
  std::array<char, kIcqLineLength> columns;
  columns.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), kIcqLineLength), columns.begin());
  const std::string_view line(columns.data(), columns.size());

  const std::optional<std::string> designation = DesignationOf(line);
  if (!designation)
    return Skipped(ColumnsText(kComet) + " hold no comet designation: \"" +
                   std::string(TrimmedRight(At(line, kComet))) + "\"");
  constexpr std::size_t kDesignationCapacity = decltype(ObservationRecord::provisional_designation)::kCapacity;
  if (designation->size() > kDesignationCapacity)
    return Skipped("the designation " + *designation + " is longer than the " + std::to_string(kDesignationCapacity) +
                   " characters the record holds");
  const std::optional<DateColumns> date = DateOf(line);
  if (!date) return Skipped(ColumnsText(kDate) + " hold no date: \"" + std::string(At(line, kDate)) + "\"");
  if (date->year < kFirstYear || date->year > kLastYear)
    return Implausible("the year " + std::string(At(line, kYear)) + " (" + ColumnsText(kYear) + ") is outside " +
                       std::to_string(kFirstYear) + " to " + std::to_string(kLastYear));
  const std::optional<Brightness> brightness = BrightnessOf(line);
  if (!brightness)
    return Skipped(ColumnsText(kMagnitude) + " hold no magnitude: \"" + std::string(At(line, kMagnitude)) + "\"");
  if (const std::optional<double> magnitude = brightness->magnitude;
      magnitude && (*magnitude < kBrightest || *magnitude > kFaintest))
    return Implausible("the magnitude " + std::string(Trimmed(At(line, kMagnitude))) + " (" + ColumnsText(kMagnitude) +
                       ") is outside " + FormatReal(kBrightest, 0, 0) + " to " + FormatReal(kFaintest, 0, 0));

  ObservationRecord o;
  o.comet_name.AssignPadded(*designation, 32);
  o.provisional_designation.AssignPadded(*designation, 12);
  o.obs_year = date->year;
  o.obs_month = date->month;
  o.obs_day = date->day;
  o.day_thousandths = date->day_thousandths;
  o.magnitude_method = At(line, kMethod);
  o.brightness = brightness->stored;
  o.magnitude_reference = At(line, kReference);
  LineReader reader(line);
  reader.Text(o.aperture, {kAperture, "the aperture"});
  o.instrument_type = At(line, kInstrument);
  reader.Text(o.focal_ratio, {kFocalRatio, "the focal ratio"});
  reader.Text(o.magnification, {kMagnification, "the magnification"});
  reader.MarkedText(o.coma_diameter, {kComa, "the coma diameter"});
  reader.Text(o.degree_of_condensation, {kCondensation, "the degree of condensation"});
  reader.MarkedText(o.tail_length, {kTail, "the tail length"});
  // Three characters of the four the record holds.
  reader.Text(o.tail_position_angle, {kPositionAngle, "the position angle"}, 3);
  o.observer_code = At(line, kObserver);
  if (!reader.reason().empty()) return Skipped(reader.reason());
  o.remarks.back() = KeptColumnsOf(line, o);
  return o;
}
