// SPDX-License-Identifier: GPL-3.0-or-later
// What the writer and the reader of the ICQ line share: columns counted as
// the ICQ's own description counts them, the characters that designations,
// numbers and their marks are made of, and the remark line that keeps the
// columns no field of an observation record holds or places. For the ICQ
// line's own code; not for other callers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/counted_string.h"
#include "platform/pascal_text.h"

namespace icq {

// Columns are counted from 1, as the ICQ's own description counts them.
struct Columns {
  std::size_t first, last;
};

inline std::string_view At(std::string_view line, Columns columns) {
  return line.substr(columns.first - 1, columns.last - columns.first + 1);
}

inline bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsSmall(char c) { return c >= 'a' && c <= 'z'; }
// What a magnitude may hold besides its digits.
inline bool IsNumberCharacter(char c) { return IsDigit(c) || c == '.' || c == '-' || c == '+'; }
// The number that a short text of digits alone stands for (see IsDigits).
inline int DigitsValue(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}
// What may stand before a coma diameter or a tail length: ">" larger than,
// "<" smaller than, "&" roughly, "+" and the other notes of the observer's.
inline bool IsMark(char c) { return c != ' ' && !IsDigit(c) && c != '.' && c != '-'; }

// The column of a tail's mark when the number reaches the tail's first
// column, 59; an archive may put it there before a shorter number too.
inline constexpr std::size_t kTailMarkColumn = 58;

// The columns that no field of the record holds or places, with the names
// they go by in the remark line that keeps them: the decimals of the day of
// an imported line (23-24, or 23-25 with three), the notes in 26 and 55,
// the column 58 of a tail's mark that could stand in 59, the tail's unit
// in 64 and the publication code with its note in 69-75.
// The notes, the unit and the code come back as they stand; the decimals
// and the mark only while the record still agrees with them.
struct KeptColumns {
  Columns at;
  std::string_view name;
  bool as_they_stand;
};
inline constexpr Columns kKeptDecimals{23, 25};
inline constexpr std::array<KeptColumns, 6> kKept = {{{kKeptDecimals, "23", false},
                                                      {{26, 26}, "26", true},
                                                      {{55, 55}, "55", true},
                                                      {{kTailMarkColumn, kTailMarkColumn}, "58", false},
                                                      {{64, 64}, "64", true},
                                                      {{69, 75}, "69-75", true}}};
inline constexpr std::string_view kKeptStart = "ICQ";

// "ICQ 23[00] 26[&] 58[&] 64[m] 69-75[ICQ 22*]" for the kept columns of
// `line` that are not blank, without their blanks at the end: 50
// characters at most, a remark line's length. Empty when all are blank.
using KeptRemark = CountedString<50>;
KeptRemark KeptColumnsRemark(std::string_view line);

// The kept columns of a remark line of that form in their places in a line
// of blanks that runs to the last of them, 75. The entries come in the
// order of their columns, each once, and may be blank, so that the form
// that named all four of 26, 55, 64 and 69-75 reads as well. A remark of
// any other form gives blanks.
using KeptLine = std::array<char, kKept.back().at.last>;
KeptLine KeptColumnsLine(std::string_view remark);

}  // namespace icq
