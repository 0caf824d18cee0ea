// SPDX-License-Identifier: GPL-3.0-or-later
// Number to text and back, as the program's screens and files have always done
// it: fixed-point output right-aligned in a minimum width, and input that skips
// leading blanks but refuses anything after the number, a trailing blank too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// x rounded to `decimals` places, right-aligned in `width` (widened when needed).
// The value is taken at stored precision first, so 5.55 shows as 5.6.
std::string FormatReal(double x, int width, int decimals);
// The same appended to `out`, for a text built of many numbers.
void AppendReal(std::string& out, double x, int width, int decimals);
std::string FormatInt(std::int64_t n, int width);

// The number in `text`, or nothing when the text is not a number. Reals come
// back at stored precision.
std::optional<double> ParseReal(std::string_view text);
std::optional<std::int32_t> ParseInt(std::string_view text);

// Blanks on the left up to `width`; a longer text stays as it is.
std::string PadLeft(std::string_view text, std::size_t width);
// Blanks on the right up to `width`; a longer text stays as it is.
std::string PadRight(std::string_view text, std::size_t width);
// The digits 0 to 9, and a text of nothing else that is not empty.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsDigits(std::string_view text) {
  for (const char c : text)
    if (!IsDigit(c)) return false;
  return !text.empty();
}

// The capital of a small letter a to z; every other character as it is.
inline char UpCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline std::uint8_t UpCase(std::uint8_t c) { return static_cast<std::uint8_t>(UpCase(static_cast<char>(c))); }

// The text without the blanks at its ends, or at its right end; inline, as
// the readers of fixed columns take them for every field of every line.
inline std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}
inline std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return TrimmedRight(text);
}
// The text with every blank taken out.
std::string WithoutBlanks(std::string_view text);
