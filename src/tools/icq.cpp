#include "tools/icq.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/pascal_text.h"

namespace {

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
// it: a leading `mark` ("[" or ">") goes into the field's first column, the
// number without it is placed as its length asks.
struct Marked {
  bool marked;
  std::string number;
};
Marked SplitMark(std::string_view text, char mark) {
  if (!text.empty() && text.front() == mark) return {true, std::string(text.substr(1))};
  return {false, std::string(text)};
}
std::string WithMark(std::string field, bool marked, char mark) {
  if (marked) field.front() = mark;
  return field;
}

// Columns 1-3 and 4-10: the number of a periodic comet and the year with the
// half-month designation.
struct CometColumns {
  std::string number;
  std::string designation;
};

CometColumns DesignationColumns(std::string_view comet_name, std::string_view provisional_designation) {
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

// Hundredths of the day from its thousandths: the last digit rounds the
// hundredths but never carries into the tenths, and the hundredths are never
// 00, so the line never moves to another day or shows a time of exactly 0 h.
std::string DayDecimals(double day_thousandths) {
  const long t = std::lround(std::clamp(day_thousandths, 0.0, 999.0));
  const long tenths = t / 100;
  long hundredths = std::min(t / 10 % 10 + (t % 10 >= 5 ? 1 : 0), 9L);
  if (tenths == 0 && hundredths == 0) hundredths = 1;
  return FormatInt(tenths, 1) + FormatInt(hundredths, 1);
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
  return WithMark(field, parts.fainter, '[');
}

// Columns 49-54: ">" in 49, the diameter with its point in 52; nothing for
// a diameter of 0.
std::string ComaColumns(std::string_view coma_diameter) {
  const Marked m = SplitMark(WithoutBlanks(coma_diameter), '>');
  if (m.number.empty() || ParseReal(m.number) == 0.0) return std::string(6, ' ');
  return WithMark(PlaceNumber(m.number, 6, {1, 1, 1}), m.marked, '>');
}

// Columns 59-63: ">" in 59, the length with its point in 61.
std::string TailColumns(std::string_view tail_length) {
  const Marked m = SplitMark(WithoutBlanks(tail_length), '>');
  return WithMark(PlaceNumber(m.number, 5, {1, 0, 0}), m.marked, '>');
}

std::string ReferenceColumns(std::string_view magnitude_reference) {
  std::string text(magnitude_reference);
  // The carriage return that ended a one-letter entry.
  if (text.size() >= 2 && text[1] == '\r') text[1] = ' ';
  return Fit(text, 2);
}

}  // namespace

std::string IcqLine(const ObservationRecord& record) {
  const CometColumns comet = DesignationColumns(record.comet_name, record.provisional_designation);
  std::string line;
  line += comet.number;                                                                  // 1-3
  line += comet.designation;                                                             // 4-10
  line += ' ';                                                                           // 11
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
  return line;
}
