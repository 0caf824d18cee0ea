// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/icq.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>

#include "platform/pascal_text.h"
#include "tools/icq_columns.h"

using icq::At;
using icq::Columns;
using icq::DigitsValue;
using icq::IsCapital;
using icq::IsMark;
using icq::IsSmall;
using icq::KeptColumns;
using icq::KeptColumnsLine;
using icq::kKept;
using icq::kKeptDecimals;
using icq::kTailMarkColumn;

// Every field is written straight into its columns of the line, which start
// as blanks: an import gives out every line it reads once more, and a file
// of thousands of observations every record.
namespace {

using Field = std::span<char>;

Field In(std::string& line, Columns columns) {
  return Field(line).subspan(columns.first - 1, columns.last - columns.first + 1);
}

char Small(char c) { return IsCapital(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Right-aligned in the field. Only a damaged record holds a longer text; it
// keeps its last characters, so the line still matches the template.
void Fit(Field field, std::string_view text) {
  if (text.size() > field.size()) text.remove_prefix(text.size() - field.size());
  std::copy(text.begin(), text.end(), field.end() - static_cast<std::ptrdiff_t>(text.size()));
}

// A field's text without its blanks; no field given out holds more than six
// characters.
class Bare {
 public:
  explicit Bare(std::string_view text) {
    for (const char c : text)
      if (c != ' ' && size_ < chars_.size()) chars_[size_++] = c;
  }
  std::string_view view() const { return {chars_.data(), size_}; }

 private:
  std::array<char, 8> chars_{};
  std::size_t size_ = 0;
};

// A number in the field as the ICQ's fixed columns read it: its point in the
// field's column `point` (counted from 0), a whole number with its last
// digit just before that column. A number that would then reach out of the
// field's columns `first` to `last`, which the marks beside it leave free,
// stands as near to that as they allow.
void PlaceNumber(Field field, std::string_view number, std::size_t point, std::size_t first, std::size_t last) {
  const std::size_t room = last - first + 1;
  if (number.size() > room) number.remove_prefix(number.size() - room);
  const std::size_t before_point = std::min(number.find('.'), number.size());
  const std::size_t start = std::clamp(point - std::min(point, before_point), first, last + 1 - number.size());
  std::copy(number.begin(), number.end(), field.begin() + static_cast<std::ptrdiff_t>(start));
}

// A coma diameter or a tail length, and the mark before it.
struct Marked {
  std::optional<char> mark;
  std::string_view number;
};
Marked SplitMark(std::string_view text) {
  if (!text.empty() && IsMark(text.front())) return {text.front(), text.substr(1)};
  return {std::nullopt, text};
}

// --- The comet: columns 1-11 ---------------------------------------------------

// A numbered periodic comet as a designation ("12P", "73P-C") or at the
// head of a name ("12P/Pons-Brooks"): its number and the letters of its
// fragment.
struct NumberedComet {
  std::string_view number;
  std::string_view fragment;
};

// The letters of a fragment behind the "-" that ends `text`: one or two
// capitals.
std::optional<std::string_view> FragmentAtEnd(std::string_view text) {
  const std::size_t dash = text.rfind('-');
  if (dash == std::string_view::npos || dash == 0) return std::nullopt;
  const std::string_view letters = text.substr(dash + 1);
  if (letters.empty() || letters.size() > 2 || !std::all_of(letters.begin(), letters.end(), IsCapital))
    return std::nullopt;
  return letters;
}

std::optional<NumberedComet> NumberedCometOf(std::string_view text) {
  text = Trimmed(text);
  const std::size_t digits =
      static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), IsDigit) - text.begin());
  if (digits == 0 || digits > 3 || digits == text.size() || text[digits] != 'P') return std::nullopt;
  NumberedComet comet{text.substr(0, digits), {}};
  const std::string_view rest = text.substr(digits + 1);
  const std::string_view head = rest.substr(0, rest.find('/'));
  if (!head.empty()) {
    // The P with what follows it up to the slash, "P-C" of "73P-C/Schwassmann-Wachmann".
    const std::optional<std::string_view> fragment = FragmentAtEnd(text.substr(digits, head.size() + 1));
    if (!fragment || head.size() != fragment->size() + 1) return std::nullopt;
    comet.fragment = *fragment;
  }
  return comet;
}

// Columns 1-3 and 4-10: the number of a periodic comet and the year with the
// half-month designation.
void DesignationColumns(Field number, Field designation, std::string_view comet_name,
                        std::string_view provisional_designation,
                        const std::optional<NumberedComet>& numbered_designation) {
  // A numbered comet stands by its number alone, flush right.
  if (numbered_designation) return Fit(number, numbered_designation->number);

  // The designation field holds the first nine characters, one blank taken out.
  std::array<char, 9> first_nine;
  first_nine.fill(' ');
  std::copy_n(provisional_designation.begin(), std::min(provisional_designation.size(), first_nine.size()),
              first_nine.begin());
  std::string_view s(first_nine.data(), first_nine.size());
  const std::size_t blank = s.find(' ');
  std::array<char, 9> without_blank;
  if (blank != std::string_view::npos) {
    const auto at = std::copy_n(s.begin(), blank, without_blank.begin());
    std::copy(s.begin() + static_cast<std::ptrdiff_t>(blank) + 1, s.end(), at);
    s = std::string_view(without_blank.data(), s.size() - 1);
  }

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
    const std::size_t q = p == std::string_view::npos ? 0 : p + 1;
    const std::size_t r = slash == std::string_view::npos ? 0 : slash + 1;
    start = q + r == 0 ? 0 : q + r - 1;
    periodic = q != 0;
  }
  if (start < s.size()) {
    const std::string_view year = s.substr(start, designation.size());
    std::copy(year.begin(), year.end(), designation.begin());
  }

  // The number is what stands before the first P of the name, when that is
  // at most three characters; a P further on belongs to a word of the name.
  const std::size_t p = periodic ? 0 : comet_name.find('P');
  if (p == 0)
    Fit(number, "P");
  else if (p <= 3)
    Fit(number, comet_name.substr(0, p));
}

// The fragment of the comet, "C" for "73P-C" or "C/2019 Y4-B"; the name
// gives it only to a record without a designation, as it gives the number.
std::string_view Fragment(std::string_view comet_name, std::string_view provisional_designation,
                          const std::optional<NumberedComet>& numbered_designation) {
  if (numbered_designation) return numbered_designation->fragment;
  const std::string_view designation = Trimmed(provisional_designation);
  if (!designation.empty()) return FragmentAtEnd(designation).value_or("");
  const std::optional<NumberedComet> named = NumberedCometOf(comet_name);
  return named ? named->fragment : "";
}

// Columns 1-11; the fragment goes into 11 in small letters, a second letter
// into 10 before it.
void CometColumns(Field columns, std::string_view comet_name, std::string_view provisional_designation) {
  const std::optional<NumberedComet> numbered = NumberedCometOf(provisional_designation);
  DesignationColumns(columns.first(3), columns.subspan(3, 7), comet_name, provisional_designation, numbered);
  const std::string_view fragment = Fragment(comet_name, provisional_designation, numbered);
  std::transform(fragment.begin(), fragment.end(), columns.end() - static_cast<std::ptrdiff_t>(fragment.size()), Small);
}

// --- The other columns -----------------------------------------------------------

// The decimal digits of n.
struct Digits {
  explicit Digits(std::int64_t n)
      : size(static_cast<std::size_t>(std::to_chars(chars, chars + sizeof chars, n).ptr - chars)) {}
  std::string_view view() const { return {chars, size}; }
  char chars[24];
  std::size_t size;
};

// A month or a day: two digits with a leading zero.
void TwoDigits(Field field, std::int16_t n) {
  if (n >= 0 && n <= 99) {
    field[0] = static_cast<char>('0' + n / 10);
    field[1] = static_cast<char>('0' + n % 10);
    return;
  }
  Fit(field, Digits(n).view());
}

// The year; one of one or two digits gets "19" in front.
void YearColumns(Field field, std::int16_t year) {
  if (year >= 1000 && year <= 9999) {
    for (std::size_t i = 4; i-- > 0; year = static_cast<std::int16_t>(year / 10))
      field[i] = static_cast<char>('0' + year % 10);
    return;
  }
  const Digits digits(year);
  if (digits.size <= 2) {
    std::array<char, 4> text = {'1', '9'};
    std::copy_n(digits.chars, digits.size, text.begin() + 2);
    return Fit(field, std::string_view(text.data(), 2 + digits.size));
  }
  Fit(field, digits.view());
}

// Columns 23-25: the two decimals of the day, or the two or three that an
// imported line gave while they agree with the record's time of day (the
// ICQ's own rule never gives ".00").
void DayDecimals(Field field, double day_thousandths, std::string_view kept) {
  const std::string_view given = TrimmedRight(kept);
  if ((given.size() == 2 || given.size() == 3) && IsDigits(given)) {
    const long thousandths = std::lround(std::clamp(day_thousandths, 0.0, 999.0));
    if ((given.size() == 3 ? thousandths : thousandths / 10) == DigitsValue(given)) return Fit(field, kept);
  }
  const int hundredths = DayHundredths(day_thousandths);
  field[0] = static_cast<char>('0' + hundredths / 10);
  field[1] = static_cast<char>('0' + hundredths % 10);
}

// Columns 28-33: "[" in 28, the magnitude with its point in 31, ":" in 33.
void BrightnessColumns(Field field, std::string_view brightness) {
  const BrightnessParts parts = SplitBrightness(brightness);
  PlaceNumber(field, parts.number, 3, parts.fainter ? 1 : 0, parts.uncertain ? 4 : 5);
  if (parts.fainter) field.front() = '[';
  if (parts.uncertain) field.back() = ':';
}

// Columns 44-47: a letter before the magnification (the ICQ's "a" of a
// camera) in 44, the number ending in 47.
void MagnificationColumns(Field field, std::string_view magnification) {
  const Bare bare(magnification);
  const std::string_view text = bare.view();
  if (!text.empty() && (IsCapital(text.front()) || IsSmall(text.front()))) {
    field.front() = text.front();
    return Fit(field.subspan(1), text.substr(1));
  }
  Fit(field, text);
}

// Whether a number's text reads as 0. A digit other than 0 without an
// exponent is not, whatever else the text holds, which decides it for
// nearly every diameter without reading the number.
bool ReadsAsZero(std::string_view number) {
  if (number.find_first_of("eE") == std::string_view::npos &&
      number.find_first_of("123456789") != std::string_view::npos)
    return false;
  return ParseReal(number) == 0.0;
}

// Columns 49-54: a mark in 49, the diameter with its point in 52; nothing
// for a diameter of 0.
void ComaColumns(Field field, std::string_view coma_diameter) {
  const Bare bare(coma_diameter);
  const Marked m = SplitMark(bare.view());
  if (m.number.empty() || ReadsAsZero(m.number)) return;
  PlaceNumber(field, m.number, 3, m.mark ? 1 : 0, 5);
  if (m.mark) field.front() = *m.mark;
}

// Columns 58-63: the length with its point in 61, or in 62 when column 64
// says it is given in minutes of arc; its mark in 59, or in 58 when the
// number reaches 59.
void TailColumns(Field field, std::string_view tail_length, bool arcminutes) {
  const Bare bare(tail_length);
  const Marked m = SplitMark(bare.view());
  PlaceNumber(field, m.number, arcminutes ? 4 : 3, 1, 5);
  if (m.mark) field[field[1] == ' ' ? 1 : 0] = *m.mark;
}

// Columns 34-35; the carriage return that ended a one-letter entry is a
// blank.
void ReferenceColumns(Field field, std::string_view magnitude_reference) {
  Fit(field, magnitude_reference);
  if (magnitude_reference.size() >= 2 && magnitude_reference[1] == '\r') field.back() = ' ';
}

// --- The kept columns ---------------------------------------------------------------

// The kept columns put back into `line`: the notes, the unit and the code
// as they stand, and a tail's mark into 58 while the tail still has that
// mark in 59. The day's decimals are in their place already.
void PutBackKeptColumns(std::string& line, std::string_view kept_line) {
  for (const KeptColumns& kept : kKept)
    if (kept.as_they_stand) {
      const std::string_view text = At(kept_line, kept.at);
      std::copy(text.begin(), text.end(), In(line, kept.at).begin());
    }
  const char mark = kept_line[kTailMarkColumn - 1];
  if (mark != ' ' && line[kTailMarkColumn] == mark && line[kTailMarkColumn - 1] == ' ')
    std::swap(line[kTailMarkColumn - 1], line[kTailMarkColumn]);
}

}  // namespace

std::string IcqLine(const ObservationRecord& record) {
  std::string line;
  WriteIcqLine(record, line);
  return line;
}

void WriteIcqLine(const ObservationRecord& record, std::string& line) {
  const icq::KeptLine kept_line = KeptColumnsLine(record.remarks.back());
  const std::string_view kept(kept_line.data(), kept_line.size());
  line.assign(kIcqLineLength, ' ');
  CometColumns(In(line, {1, 11}), record.comet_name, record.provisional_designation);
  YearColumns(In(line, {12, 15}), record.obs_year);
  TwoDigits(In(line, {17, 18}), record.obs_month);
  TwoDigits(In(line, {20, 21}), record.obs_day);
  line[21] = '.';
  DayDecimals(In(line, kKeptDecimals), record.day_thousandths, At(kept, kKeptDecimals));
  Fit(In(line, {27, 27}), record.magnitude_method);
  BrightnessColumns(In(line, {28, 33}), record.brightness);
  ReferenceColumns(In(line, {34, 35}), record.magnitude_reference);
  PlaceNumber(In(line, {36, 40}), Bare(record.aperture).view(), 3, 0, 4);
  Fit(In(line, {41, 41}), record.instrument_type);
  Fit(In(line, {42, 43}), Bare(record.focal_ratio).view());
  MagnificationColumns(In(line, {44, 47}), record.magnification);
  ComaColumns(In(line, {49, 54}), record.coma_diameter);
  const Bare condensation(record.degree_of_condensation);
  std::copy(condensation.view().begin(), condensation.view().end(), In(line, {56, 57}).begin());
  TailColumns(In(line, {58, 63}), record.tail_length, At(kept, {64, 64}) == "m");
  Fit(In(line, {65, 67}), Bare(record.tail_position_angle).view());
  Fit(In(line, {76, 80}), record.observer_code);
  PutBackKeptColumns(line, kept);
}
