// SPDX-License-Identifier: GPL-3.0-or-later
// What the writer and the reader of the ICQ line share: columns counted as
// the ICQ's own description counts them, the characters that designations
// and numbers are made of, and the remark line that keeps the columns no
// field of an observation record holds. For the ICQ line's own code; not
// for other callers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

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
// What a number of the line may hold besides its digits.
inline bool IsNumberCharacter(char c) { return IsDigit(c) || c == '.' || c == '-' || c == '+'; }

// The columns that no field of the record holds, with the names they go by
// in the remark line that keeps them.
struct KeptColumns {
  Columns at;
  const char* name;
};
inline constexpr std::array<KeptColumns, 4> kKept = {
    {{{26, 26}, "26"}, {{55, 55}, "55"}, {{64, 64}, "64"}, {{69, 75}, "69-75"}}};
inline constexpr std::string_view kKeptStart = "ICQ";

// "ICQ 26[ ] 55[ ] 64[ ] 69-75[ICQ 22*]" for the kept columns of `line`.
std::string KeptColumnsRemark(std::string_view line);

}  // namespace icq
