#include "tools/icq.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "astro/calendar.h"
#include "platform/pascal_text.h"

namespace {

// Columns are counted from 1, as the ICQ's own description counts them.
struct Columns {
  std::size_t first, last;
};

std::string_view At(std::string_view line, Columns columns) {
  return line.substr(columns.first - 1, columns.last - columns.first + 1);
}

std::string ColumnsText(Columns columns) {
  return columns.first == columns.last
             ? "column " + std::to_string(columns.first)
             : "columns " + std::to_string(columns.first) + "-" + std::to_string(columns.last);
}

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
constexpr Columns kTail{59, 63};
constexpr Columns kPositionAngle{65, 67};
constexpr Columns kObserver{76, 80};

// The columns that no field of the record holds, with the names they go by
// in the remark line that keeps them.
struct KeptColumns {
  Columns at;
  const char* name;
};
constexpr std::array<KeptColumns, 4> kKept = {
    {{{26, 26}, "26"}, {{55, 55}, "55"}, {{64, 64}, "64"}, {{69, 75}, "69-75"}}};
constexpr std::string_view kKeptStart = "ICQ";

// Lines of the CCD extension run on from column 81; the ICQ gives them 130
// columns and more.
constexpr std::size_t kExtendedLineLength = 130;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsSmall(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }
char Small(char c) { return IsCapital(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Right-aligned in `width` columns. Only a damaged record holds a longer
// text; it keeps its last characters, so the line still matches the template.
std::string Fit(std::string_view text, std::size_t width) {
  const std::string padded = PadLeft(text, width);
  return padded.substr(padded.size() - width);
}

// A number in the columns of its field: a text of 3, 4 or 5 characters gets
// the blanks behind it that `behind` gives for its length and the rest in
// front, which puts the point of a number with one decimal under the
// template's; any other length stands right-aligned.
std::string PlaceNumber(std::string_view number, std::size_t width, const std::array<std::size_t, 3>& behind) {
  const std::size_t length = number.size();
  if (length < 3 || length > 5) return Fit(number, width);
  return Fit(std::string(number) + std::string(behind[length - 3], ' '), width);
}

// The ICQ columns read a mark in a fixed column whatever the number beside
// it: a leading mark (">" larger than, or another note of the observer's)
// goes into the field's first column, the number without it is placed as
// its length asks.
struct Marked {
  std::optional<char> mark;
  std::string number;
};
bool IsNumberCharacter(char c) { return IsDigit(c) || c == '.' || c == '-' || c == '+'; }
Marked SplitMark(std::string_view text) {
  if (!text.empty() && !IsNumberCharacter(text.front())) return {text.front(), std::string(text.substr(1))};
  return {std::nullopt, std::string(text)};
}
std::string WithMark(std::string field, const std::optional<char>& mark) {
  if (mark) field.front() = *mark;
  return field;
}

// --- The comet: columns 1-11 ---------------------------------------------------

// A numbered periodic comet as a designation ("12P", "73P-C") or at the
// head of a name ("12P/Pons-Brooks"): its number and the letters of its
// fragment.
struct NumberedComet {
  std::string number;
  std::string fragment;
};

// The letters of a fragment behind the "-" that ends `text`: one or two
// capitals.
std::optional<std::string> FragmentAtEnd(std::string_view text) {
  const std::size_t dash = text.rfind('-');
  if (dash == std::string_view::npos || dash == 0) return std::nullopt;
  const std::string_view letters = text.substr(dash + 1);
  if (letters.empty() || letters.size() > 2 || !std::all_of(letters.begin(), letters.end(), IsCapital))
    return std::nullopt;
  return std::string(letters);
}

std::optional<NumberedComet> NumberedCometOf(std::string_view text) {
  text = Trimmed(text);
  const std::size_t digits =
      static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), IsDigit) - text.begin());
  if (digits == 0 || digits > 3 || digits == text.size() || text[digits] != 'P') return std::nullopt;
  NumberedComet comet{std::string(text.substr(0, digits)), {}};
  const std::string_view rest = text.substr(digits + 1);
  const std::string_view head = rest.substr(0, rest.find('/'));
  if (!head.empty()) {
    const std::optional<std::string> fragment = FragmentAtEnd("P" + std::string(head));
    if (!fragment || head.size() != fragment->size() + 1) return std::nullopt;
    comet.fragment = *fragment;
  }
  return comet;
}

// Columns 1-3 and 4-10: the number of a periodic comet and the year with the
// half-month designation.
struct CometColumns {
  std::string number;
  std::string designation;
};

CometColumns DesignationColumns(std::string_view comet_name, std::string_view provisional_designation) {
  // A numbered comet stands by its number alone, flush right.
  if (const std::optional<NumberedComet> numbered = NumberedCometOf(provisional_designation))
    return {PadLeft(numbered->number, 3), std::string(7, ' ')};

  // The designation field holds the first nine characters, one blank taken out.
  std::string s = PadRight(provisional_designation, 12).substr(0, 9);
  if (const std::size_t blank = s.find(' '); blank != std::string::npos) s.erase(blank, 1);

  std::size_t start;  // where the year begins, counted from 0
  bool periodic;
  if (s.size() >= 2 && s[1] == '/' && std::string_view("CPDXIA").find(s[0]) != std::string_view::npos) {
    // The letter before the slash gives the kind of orbit; a P behind it is
    // a half-month letter.
    start = 2;
    periodic = s[0] == 'P';
  } else {
    const std::size_t p = s.find('P');
    const std::size_t slash = s.find('/');
    const std::size_t q = p == std::string::npos ? 0 : p + 1;
    const std::size_t r = slash == std::string::npos ? 0 : slash + 1;
    start = q + r == 0 ? 0 : q + r - 1;
    periodic = q != 0;
  }
  CometColumns columns;
  columns.designation = PadRight(start < s.size() ? s.substr(start, 7) : std::string(), 7);

  if (periodic) {
    columns.number = "  P";
  } else {
    // The number is what stands before the first P of the name, when that is
    // at most three characters; a P further on belongs to a word of the name.
    const std::size_t p = PadRight(comet_name, 32).find('P');
    if (p == 0)
      columns.number = "  P";
    else if (p <= 3)
      columns.number = PadLeft(comet_name.substr(0, p), 3);
    else
      columns.number = "   ";
  }
  return columns;
}

// The fragment of the comet, "C" for "73P-C" or "C/2019 Y4-B"; the name
// gives it only to a record without a designation, as it gives the number.
std::string Fragment(std::string_view comet_name, std::string_view provisional_designation) {
  const std::string_view designation = Trimmed(provisional_designation);
  if (const std::optional<NumberedComet> numbered = NumberedCometOf(designation)) return numbered->fragment;
  if (!designation.empty()) return FragmentAtEnd(designation).value_or("");
  const std::optional<NumberedComet> named = NumberedCometOf(comet_name);
  return named ? named->fragment : "";
}

// Columns 1-11; the fragment goes into 11 in small letters, a second letter
// into 10 before it.
std::string CometColumnsOf(std::string_view comet_name, std::string_view provisional_designation) {
  const CometColumns comet = DesignationColumns(comet_name, provisional_designation);
  std::string columns = comet.number + comet.designation + ' ';
  const std::string fragment = Fragment(comet_name, provisional_designation);
  for (std::size_t i = 0; i < fragment.size(); ++i) columns[columns.size() - fragment.size() + i] = Small(fragment[i]);
  return columns;
}

// --- The other columns -----------------------------------------------------------

std::string TwoDigits(std::int16_t n) {
  std::string text = FormatInt(n, 2);
  std::replace(text.begin(), text.end(), ' ', '0');
  return Fit(text, 2);
}

std::string YearColumns(std::int16_t year) {
  std::string text = FormatInt(year, 0);
  if (text.size() <= 2) text = "19" + text;
  return Fit(text, 4);
}

std::string DayDecimals(double day_thousandths) {
  const int hundredths = DayHundredths(day_thousandths);
  return FormatInt(hundredths / 10, 1) + FormatInt(hundredths % 10, 1);
}

// Columns 28-33: "[" in 28, the magnitude with its point in 31, ":" in 33.
std::string BrightnessColumns(std::string_view brightness) {
  const BrightnessParts parts = SplitBrightness(brightness);
  std::string field = PlaceNumber(parts.number, 6, {1, 1, 0});
  if (parts.uncertain) {
    // A number that reaches into the colon's column moves one column left.
    if (field.back() != ' ') field = field.substr(1) + ' ';
    field.back() = ':';
  }
  if (parts.fainter) field.front() = '[';
  return field;
}

// Columns 49-54: a mark in 49, the diameter with its point in 52, and a
// diameter in whole minutes with its last digit before that point, as the
// ICQ writes it; nothing for a diameter of 0.
std::string ComaColumns(std::string_view coma_diameter) {
  const Marked m = SplitMark(WithoutBlanks(coma_diameter));
  if (m.number.empty() || ParseReal(m.number) == 0.0) return std::string(6, ' ');
  // The input and the correction take three characters at least, so only
  // an observation read from an ICQ line holds a whole number this short.
  const std::string field =
      m.number.size() < 3 && IsDigits(m.number) ? PadRight(Fit(m.number, 3), 6) : PlaceNumber(m.number, 6, {1, 1, 1});
  return WithMark(field, m.mark);
}

// Columns 59-63: a mark in 59, the length with its point in 61.
std::string TailColumns(std::string_view tail_length) {
  const Marked m = SplitMark(WithoutBlanks(tail_length));
  return WithMark(PlaceNumber(m.number, 5, {1, 0, 0}), m.mark);
}

std::string ReferenceColumns(std::string_view magnitude_reference) {
  std::string text(magnitude_reference);
  // The carriage return that ended a one-letter entry.
  if (text.size() >= 2 && text[1] == '\r') text[1] = ' ';
  return Fit(text, 2);
}

// --- The kept columns ---------------------------------------------------------------

// "ICQ 26[ ] 55[ ] 64[ ] 69-75[ICQ 22*]" for the kept columns of `line`.
std::string KeptColumnsRemark(std::string_view line) {
  // Built by appending, which g++ 12 -O3 does not take for an overlapping copy.
  std::string remark(kKeptStart);
  for (const KeptColumns& kept : kKept) {
    remark += ' ';
    remark += kept.name;
    remark += '[';
    remark += At(line, kept.at);
    remark += ']';
  }
  return remark;
}

// The kept columns of a remark line of that form put back into `line`; a
// remark of any other form changes nothing.
void PutBackKeptColumns(std::string& line, std::string_view remark) {
  const std::string blank_form = KeptColumnsRemark(std::string(kIcqLineLength, ' '));
  if (remark.size() < blank_form.size() || !Trimmed(remark.substr(blank_form.size())).empty()) return;
  // The form with the remark's characters in its brackets must be the remark.
  std::string kept_line(kIcqLineLength, ' ');
  std::size_t at = kKeptStart.size();
  for (const KeptColumns& kept : kKept) {
    at += 2 + std::string_view(kept.name).size();
    const std::size_t width = kept.at.last - kept.at.first + 1;
    kept_line.replace(kept.at.first - 1, width, remark.substr(at, width));
    at += width + 1;
  }
  if (KeptColumnsRemark(kept_line) != remark.substr(0, blank_form.size())) return;
  for (const KeptColumns& kept : kKept) {
    const std::size_t width = kept.at.last - kept.at.first + 1;
    line.replace(kept.at.first - 1, width, At(kept_line, kept.at));
  }
}

// --- Reading a line ---------------------------------------------------------------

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
  const std::string dash_fragment = fragment.empty() ? "" : "-" + fragment;

  if (IsDigits(number)) {
    if (!provisional.empty()) return std::nullopt;
    return std::string(number) + "P" + dash_fragment;
  }
  if (!number.empty() && number != "P") return std::nullopt;
  // The year, the half-month letter and what follows it: "1995O1", "2019LD2".
  if (provisional.size() < 6 || !IsDigits(provisional.substr(0, 4)) || !IsCapital(provisional[4]) ||
      !std::all_of(provisional.begin() + 5, provisional.end(), [](char c) { return IsDigit(c) || IsCapital(c); }))
    return std::nullopt;
  return std::string(number.empty() ? "C" : "P") + "/" + std::string(provisional.substr(0, 4)) + " " +
         std::string(provisional.substr(4)) + dash_fragment;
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
  const auto whole = [](std::string_view digits) { return static_cast<std::int16_t>(*ParseInt(digits)); };
  DateColumns date{whole(year), whole(month), whole(day), 0};
  if (!IsCalendarDate(date.day, date.month, date.year)) return std::nullopt;
  date.day_thousandths = thousandths == ' ' ? whole(hundredths) * 10.0 : whole(std::string(hundredths) + thousandths);
  return date;
}

// A magnitude without its marks: digits with a point and a sign.
bool IsMagnitude(std::string_view number) {
  return ParseReal(number).has_value() && std::all_of(number.begin(), number.end(), IsNumberCharacter);
}

// Columns 28-33 as the input form stores a brightness: "[" first, ":" last,
// in 6; six blanks where no magnitude was given.
std::optional<std::string> BrightnessOf(std::string_view line) {
  std::string_view field = At(line, kMagnitude);
  const bool fainter = field.front() == '[';
  const bool uncertain = field.back() == ':';
  if (fainter) field.remove_prefix(1);
  if (uncertain) field.remove_suffix(1);
  const std::string_view number = Trimmed(field);
  if (number.empty() && !fainter && !uncertain) return std::string(6, ' ');
  if (!IsMagnitude(number)) return std::nullopt;
  std::string brightness = fainter ? "[" : "";
  brightness += number;
  if (uncertain) brightness += ':';
  return PadRight(brightness, 6);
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
  std::string Text(const TextField& field, std::size_t capacity) {
    return Held(field, Trimmed(At(line_, field.at)), capacity);
  }
  // A coma or a tail: a mark in the first column, then the number.
  std::string MarkedText(const TextField& field, std::size_t capacity) {
    const std::string_view columns = At(line_, field.at);
    if (columns.front() == ' ' || IsNumberCharacter(columns.front())) return Text(field, capacity);
    return Held(field, columns.front() + std::string(Trimmed(columns.substr(1))), capacity);
  }
  const std::string& reason() const { return reason_; }

 private:
  std::string Held(const TextField& field, std::string_view text, std::size_t capacity) {
    if (text.size() > capacity && reason_.empty())
      reason_ = std::string(field.what) + " \"" + std::string(text) + "\" (" + ColumnsText(field.at) +
                ") is longer than the " + std::to_string(capacity) + " characters the record holds";
    return PadRight(text, capacity);
  }
  std::string_view line_;
  std::string reason_;
};

bool HasControlBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace

std::string IcqLine(const ObservationRecord& record) {
  std::string line;
  line += CometColumnsOf(record.comet_name, record.provisional_designation);             // 1-11
  line += YearColumns(record.obs_year);                                                  // 12-15
  line += ' ';                                                                           // 16
  line += TwoDigits(record.obs_month);                                                   // 17-18
  line += ' ';                                                                           // 19
  line += TwoDigits(record.obs_day) + "." + DayDecimals(record.day_thousandths) + "  ";  // 20-26
  line += Fit(record.magnitude_method, 1);                                               // 27
  line += BrightnessColumns(record.brightness);                                          // 28-33
  line += ReferenceColumns(record.magnitude_reference);                                  // 34-35
  line += Fit(WithoutBlanks(record.aperture), 5);                                        // 36-40
  line += Fit(record.instrument_type, 1);                                                // 41
  line += Fit(WithoutBlanks(record.focal_ratio), 2);                                     // 42-43
  line += Fit(WithoutBlanks(record.magnification), 4);                                   // 44-47
  line += ' ';                                                                           // 48
  line += ComaColumns(record.coma_diameter);                                             // 49-54
  line += ' ';                                                                           // 55
  line += PadRight(WithoutBlanks(record.degree_of_condensation), 2);                     // 56-57
  line += ' ';                                                                           // 58
  line += TailColumns(record.tail_length);                                               // 59-63
  line += ' ';                                                                           // 64
  line += Fit(WithoutBlanks(record.tail_position_angle), 3);                             // 65-67
  line += std::string(8, ' ');                                                           // 68-75
  line += Fit(record.observer_code, 5);                                                  // 76-80
  PutBackKeptColumns(line, record.remarks.back());
  return line;
}

std::variant<ObservationRecord, std::string> ObservationFromIcqLine(std::string_view text) {
  if (Trimmed(text).empty()) return std::string("blank line");
  if (HasControlBytes(text)) return "a control byte in the line \"" + std::string(TrimmedRight(text)) + "\"";
  if (text.starts_with(kIcqTemplateLine.substr(0, 10))) return std::string("the template line of the columns");
  const std::string_view beyond = text.size() > kIcqLineLength ? text.substr(kIcqLineLength) : std::string_view();
  if (!Trimmed(beyond).empty() && text.size() < kExtendedLineLength)
    return "a line of " + std::to_string(TrimmedRight(text).size()) + " columns: an ICQ line has 80, or " +
           std::to_string(kExtendedLineLength) + " and more with the CCD extension";
  const std::string line = PadRight(text.substr(0, std::min(text.size(), kIcqLineLength)), kIcqLineLength);

  const std::optional<std::string> designation = DesignationOf(line);
  if (!designation)
    return ColumnsText(kComet) + " hold no comet designation: \"" + std::string(TrimmedRight(At(line, kComet))) + "\"";
  constexpr std::size_t kDesignationCapacity = decltype(ObservationRecord::provisional_designation)::kCapacity;
  if (designation->size() > kDesignationCapacity)
    return "the designation " + *designation + " is longer than the " + std::to_string(kDesignationCapacity) +
           " characters the record holds";
  const std::optional<DateColumns> date = DateOf(line);
  if (!date) return ColumnsText(kDate) + " hold no date: \"" + std::string(At(line, kDate)) + "\"";
  const std::optional<std::string> brightness = BrightnessOf(line);
  if (!brightness) return ColumnsText(kMagnitude) + " hold no magnitude: \"" + std::string(At(line, kMagnitude)) + "\"";

  ObservationRecord o;
  o.comet_name = PadRight(*designation, 32);
  o.provisional_designation = PadRight(*designation, 12);
  o.obs_year = date->year;
  o.obs_month = date->month;
  o.obs_day = date->day;
  o.day_thousandths = date->day_thousandths;
  o.magnitude_method = At(line, kMethod);
  o.brightness = *brightness;
  o.magnitude_reference = At(line, kReference);
  LineReader reader(line);
  o.aperture = reader.Text({kAperture, "the aperture"}, 4);
  o.instrument_type = At(line, kInstrument);
  o.focal_ratio = reader.Text({kFocalRatio, "the focal ratio"}, 2);
  o.magnification = reader.Text({kMagnification, "the magnification"}, 4);
  o.coma_diameter = reader.MarkedText({kComa, "the coma diameter"}, 5);
  o.degree_of_condensation = reader.Text({kCondensation, "the degree of condensation"}, 2);
  o.tail_length = reader.MarkedText({kTail, "the tail length"}, 5);
  o.tail_position_angle = reader.Text({kPositionAngle, "the position angle"}, 3);
  o.observer_code = At(line, kObserver);
  if (!reader.reason().empty()) return reader.reason();
  const std::string kept = KeptColumnsRemark(line);
  if (kept != KeptColumnsRemark(std::string(kIcqLineLength, ' '))) o.remarks.back() = kept;
  return o;
}
