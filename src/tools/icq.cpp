// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/icq.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/pascal_text.h"
#include "tools/icq_columns.h"

using icq::At;
using icq::IsCapital;
using icq::IsMark;
using icq::IsSmall;
using icq::KeptColumns;
using icq::KeptColumnsLine;
using icq::kKept;
using icq::kKeptDecimals;
using icq::kTailMarkColumn;

namespace {

char Small(char c) { return IsCapital(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Right-aligned in `width` columns. Only a damaged record holds a longer
// text; it keeps its last characters, so the line still matches the template.
std::string Fit(std::string_view text, std::size_t width) {
  const std::string padded = PadLeft(text, width);
  return padded.substr(padded.size() - width);
}

// A number in a field of `width` columns as the ICQ's fixed columns read
// it: its point in the field's column `point` (counted from 0), a whole
// number with its last digit just before that column. A number that would
// then reach out of the field's columns `first` to `last`, which the marks
// beside it leave free, stands as near to that as they allow.
std::string PlaceNumber(std::string_view number, std::size_t width, std::size_t point, std::size_t first,
                        std::size_t last) {
  std::string field(width, ' ');
  const std::size_t room = last - first + 1;
  if (number.size() > room) number.remove_prefix(number.size() - room);
  const std::size_t before_point = std::min(number.find('.'), number.size());
  const std::size_t start = std::clamp(point - std::min(point, before_point), first, last + 1 - number.size());
  field.replace(start, number.size(), number);
  return field;
}

// A coma diameter or a tail length, and the mark before it.
struct Marked {
  std::optional<char> mark;
  std::string number;
};
Marked SplitMark(std::string_view text) {
  if (!text.empty() && IsMark(text.front())) return {text.front(), std::string(text.substr(1))};
  return {std::nullopt, std::string(text)};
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

// Columns 23-25: the two decimals of the day, or the two or three that an
// imported line gave while they agree with the record's time of day (the
// ICQ's own rule never gives ".00").
std::string DayDecimals(double day_thousandths, std::string_view kept) {
  const std::string_view given = TrimmedRight(kept);
  if ((given.size() == 2 || given.size() == 3) && IsDigits(given)) {
    const long thousandths = std::lround(std::clamp(day_thousandths, 0.0, 999.0));
    if ((given.size() == 3 ? thousandths : thousandths / 10) == *ParseInt(given)) return std::string(kept);
  }
  const int hundredths = DayHundredths(day_thousandths);
  return FormatInt(hundredths / 10, 1) + FormatInt(hundredths % 10, 1) + ' ';
}

// Columns 28-33: "[" in 28, the magnitude with its point in 31, ":" in 33.
std::string BrightnessColumns(std::string_view brightness) {
  const BrightnessParts parts = SplitBrightness(brightness);
  std::string field = PlaceNumber(parts.number, 6, 3, parts.fainter ? 1 : 0, parts.uncertain ? 4 : 5);
  if (parts.fainter) field.front() = '[';
  if (parts.uncertain) field.back() = ':';
  return field;
}

// Columns 44-47: a letter before the magnification (the ICQ's "a" of a
// camera) in 44, the number ending in 47.
std::string MagnificationColumns(std::string_view magnification) {
  const std::string text = WithoutBlanks(magnification);
  if (!text.empty() && (IsCapital(text.front()) || IsSmall(text.front())))
    return text.front() + Fit(std::string_view(text).substr(1), 3);
  return Fit(text, 4);
}

// Columns 49-54: a mark in 49, the diameter with its point in 52; nothing
// for a diameter of 0.
std::string ComaColumns(std::string_view coma_diameter) {
  const Marked m = SplitMark(WithoutBlanks(coma_diameter));
  if (m.number.empty() || ParseReal(m.number) == 0.0) return std::string(6, ' ');
  std::string field = PlaceNumber(m.number, 6, 3, m.mark ? 1 : 0, 5);
  if (m.mark) field.front() = *m.mark;
  return field;
}

// Columns 58-63: the length with its point in 61, or in 62 when column 64
// says it is given in minutes of arc; its mark in 59, or in 58 when the
// number reaches 59.
std::string TailColumns(std::string_view tail_length, bool arcminutes) {
  const Marked m = SplitMark(WithoutBlanks(tail_length));
  std::string field = PlaceNumber(m.number, 6, arcminutes ? 4 : 3, 1, 5);
  if (m.mark) field[field[1] == ' ' ? 1 : 0] = *m.mark;
  return field;
}

std::string ReferenceColumns(std::string_view magnitude_reference) {
  std::string text(magnitude_reference);
  // The carriage return that ended a one-letter entry.
  if (text.size() >= 2 && text[1] == '\r') text[1] = ' ';
  return Fit(text, 2);
}

// --- The kept columns ---------------------------------------------------------------

// The kept columns put back into `line`: the notes, the unit and the code
// as they stand, and a tail's mark into 58 while the tail still has that
// mark in 59. The day's decimals are in their place already.
void PutBackKeptColumns(std::string& line, std::string_view kept_line) {
  for (const KeptColumns& kept : kKept)
    if (kept.as_they_stand) line.replace(kept.at.first - 1, kept.at.last - kept.at.first + 1, At(kept_line, kept.at));
  const char mark = kept_line[kTailMarkColumn - 1];
  if (mark != ' ' && line[kTailMarkColumn] == mark && line[kTailMarkColumn - 1] == ' ')
    std::swap(line[kTailMarkColumn - 1], line[kTailMarkColumn]);
}

}  // namespace

std::string IcqLine(const ObservationRecord& record) {
  const std::string kept = KeptColumnsLine(record.remarks.back());
  const bool arcminutes = At(kept, {64, 64}) == "m";
  std::string line;
  line += CometColumnsOf(record.comet_name, record.provisional_designation);   // 1-11
  line += YearColumns(record.obs_year);                                        // 12-15
  line += ' ';                                                                 // 16
  line += TwoDigits(record.obs_month);                                         // 17-18
  line += ' ';                                                                 // 19
  line += TwoDigits(record.obs_day) + ".";                                     // 20-22
  line += DayDecimals(record.day_thousandths, At(kept, kKeptDecimals)) + ' ';  // 23-26
  line += Fit(record.magnitude_method, 1);                                     // 27
  line += BrightnessColumns(record.brightness);                                // 28-33
  line += ReferenceColumns(record.magnitude_reference);                        // 34-35
  line += PlaceNumber(WithoutBlanks(record.aperture), 5, 3, 0, 4);             // 36-40
  line += Fit(record.instrument_type, 1);                                      // 41
  line += Fit(WithoutBlanks(record.focal_ratio), 2);                           // 42-43
  line += MagnificationColumns(record.magnification);                          // 44-47
  line += ' ';                                                                 // 48
  line += ComaColumns(record.coma_diameter);                                   // 49-54
  line += ' ';                                                                 // 55
  line += PadRight(WithoutBlanks(record.degree_of_condensation), 2);           // 56-57
  line += TailColumns(record.tail_length, arcminutes);                         // 58-63
  line += ' ';                                                                 // 64
  line += Fit(WithoutBlanks(record.tail_position_angle), 3);                   // 65-67
  line += std::string(8, ' ');                                                 // 68-75
  line += Fit(record.observer_code, 5);                                        // 76-80
  PutBackKeptColumns(line, kept);
  return line;
}
