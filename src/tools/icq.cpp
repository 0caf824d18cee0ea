// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/icq.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/pascal_text.h"
#include "tools/icq_columns.h"

using icq::At;
using icq::IsCapital;
using icq::IsNumberCharacter;
using icq::KeptColumns;
using icq::KeptColumnsRemark;
using icq::kKept;
using icq::kKeptStart;

namespace {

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
    // The P with what follows it up to the slash, "P-C" of "73P-C/Schwassmann-Wachmann".
    const std::optional<std::string> fragment = FragmentAtEnd(text.substr(digits, head.size() + 1));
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
