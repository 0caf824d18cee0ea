// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pascal_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>

#include "platform/real48.h"

namespace {

constexpr int kSignificantDigits = 12;

// A text read as one number: sign, digits, an optional point with digits,
// an optional exponent; `whole` when all of the text is such a number. A
// number of at most 15 digits without an exponent is `plain`: its digits as
// a whole number, exact in a double, and how many of them stand after the
// point.
struct RealText {
  bool whole = false;
  bool plain = false;
  bool negative = false;
  std::uint64_t digits = 0;
  std::size_t decimals = 0;
};

RealText ReadRealText(std::string_view text) {
  RealText read;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) read.negative = text[i++] == '-';
  std::size_t digits = 0;
  const auto take_digits = [&](bool decimals) {
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
      read.digits = read.digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
      if (decimals) ++read.decimals;
    }
  };
  take_digits(false);
  if (i < text.size() && text[i] == '.') {
    ++i;
    take_digits(true);
  }
  if (digits == 0) return read;
  read.plain = digits <= 15;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    read.plain = false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return read;
  }
  read.whole = i == text.size();
  return read;
}

std::string_view SkipLeadingBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

}  // namespace

std::string PadLeft(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out += text;
  return out;
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string WithoutBlanks(std::string_view text) {
  std::string bare(text);
  std::erase(bare, ' ');
  return bare;
}

namespace {

// 10^0 to 10^17, exactly.
constexpr std::array<std::uint64_t, 18> kPowersOfTen = [] {
  std::array<std::uint64_t, 18> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// 10^-5 to 10^11 as doubles, the first from 10^-5 on: a first guess at
// a decimal exponent.
constexpr std::array<double, 17> kTenths = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1,  1e2, 1e3,
                                            1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10, 1e11};

// |x| (not 0) to kSignificantDigits digits, correctly rounded as to_chars
// rounds them, as an integer of that many digits, and the number of digits
// before the decimal point. Where the numbers of the screens, tables and
// pictures lie, exactly in integers: the double's 53 bits times a power of
// ten, rounded half to even; a picture of many thousand marks writes
// hundreds of thousands of them.
std::uint64_t SignificantDigits(double x, int& point) {
  const double magnitude = std::fabs(x);
  if (magnitude >= 1e-5 && magnitude < 1e11) {
    __extension__ using Wide = unsigned __int128;
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    const int binary_exponent = static_cast<int>(bits >> 52) - 1023;
    const int shift = 52 - binary_exponent;  // magnitude = significand / 2^shift
    // The decimal exponent, first from the binary one (78913 / 2^18 is
    // log10 2 to six digits), one less than it or it; then mended until the
    // rounded digits are twelve.
    int exponent = (binary_exponent * 78913) >> 18;
    if (magnitude >= kTenths[static_cast<std::size_t>(exponent + 6)]) ++exponent;
    for (;;) {
      const int scale = kSignificantDigits - 1 - exponent;
      const Wide scaled = Wide{significand} * kPowersOfTen[static_cast<std::size_t>(scale)];
      std::uint64_t n = static_cast<std::uint64_t>(scaled >> shift);
      const Wide rest = scaled & ((Wide{1} << shift) - 1), half = Wide{1} << (shift - 1);
      if (rest > half || (rest == half && (n & 1) != 0)) ++n;
      if (n >= kPowersOfTen[kSignificantDigits]) {
        ++exponent;
      } else if (n < kPowersOfTen[kSignificantDigits - 1]) {
        --exponent;
      } else {
        point = exponent + 1;
        return n;
      }
    }
  }
  char buffer[40];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  std::uint64_t n = 0;
  for (const char c : text.substr(0, e))
    if (c != '.') n = n * 10 + static_cast<std::uint64_t>(c - '0');
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  point = exponent + 1;
  return n;
}

// The digits that AppendReal shows of `magnitude` (below 1e5) with
// `decimals` (at most 6) places, without finding its twelve digits first:
// those lie within 5e-12 of it, and the scaled double within 2^-53 of its
// exact product, so where the scaled value is further than both from a
// half, the twelve digits round to the same side of it. False near a half.
bool ShownDirectly(double magnitude, int decimals, std::uint64_t& shown) {
  const double scaled = magnitude * static_cast<double>(kPowersOfTen[static_cast<std::size_t>(decimals)]);
  const double whole = std::floor(scaled), fraction = scaled - whole;  // both exact below 2^52
  const double margin = scaled * 5.1e-12 + 1e-15;
  if (fraction > 0.5 - margin && fraction < 0.5 + margin) return false;
  shown = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

}  // namespace

void AppendReal(std::string& out, double x, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  x = Real48Round(x);
  // The stored precision carries about twelve significant digits; rounding to
  // them first keeps a stored 5.55 at 5.55 instead of 5.54999999999927.
  // Those digits rounded half up to `decimals` places: the digits shown,
  // then `zeros` more, the point `decimals` places before the end.
  std::uint64_t shown = 0;
  long zeros = 0;
  if (!(decimals <= 6 && std::fabs(x) < 1e5 && ShownDirectly(std::fabs(x), decimals, shown))) {
    int point = 1;  // digits before the decimal point
    const std::uint64_t significant = x == 0 ? 0 : SignificantDigits(x, point);
    const long dropped = static_cast<long>(kSignificantDigits) - point - decimals;
    if (significant != 0 && dropped <= 0) {
      shown = significant;
      zeros = -dropped;
    } else if (significant != 0 && dropped <= kSignificantDigits) {
      const std::uint64_t unit = kPowersOfTen[static_cast<std::size_t>(dropped)];
      shown = significant / unit + (significant % unit >= unit / 2 ? 1 : 0);
    }
  }
  char digits[24];
  const auto count = static_cast<long>(std::to_chars(digits, digits + sizeof digits, shown).ptr - digits);
  // Written in place, right-aligned in `width`: the sign, the whole part
  // ("0" when there is none), the point and the decimals.
  const long length = count + zeros, whole = length - decimals;
  const std::size_t size = (x < 0 ? 1 : 0) + static_cast<std::size_t>(std::max(whole, 1L)) +
                           (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
  const std::size_t padded = std::max(size, static_cast<std::size_t>(std::max(width, 0)));
  const std::size_t start = out.size();
  out.resize(start + padded, ' ');
  char* at = out.data() + start + (padded - size);
  const auto digit = [&](long i) { return i < 0 || i >= count ? '0' : digits[i]; };
  if (x < 0) *at++ = '-';
  if (whole <= 0) *at++ = '0';
  for (long i = 0; i < whole; ++i) *at++ = digit(i);
  if (decimals > 0) {
    *at++ = '.';
    for (long i = whole; i < length; ++i) *at++ = digit(i);
  }
}

std::string FormatReal(double x, int width, int decimals) {
  std::string text;
  AppendReal(text, x, width, decimals);
  return text;
}

std::string FormatInt(std::int64_t n, int width) {
  return PadLeft(std::to_string(n), width < 0 ? 0 : static_cast<std::size_t>(width));
}

std::optional<double> ParseReal(std::string_view text) {
  text = SkipLeadingBlanks(text);
  const RealText read = ReadRealText(text);
  if (!read.whole) return std::nullopt;
  // The digits divided by an exact power of ten are rounded once, to the
  // nearest double, as from_chars rounds; the numbers of the lists and
  // archives the importers read are such numbers.
  if (read.plain) {
    const double value = static_cast<double>(read.digits) / static_cast<double>(kPowersOfTen[read.decimals]);
    return Real48Round(read.negative ? -value : value);
  }
  // from_chars takes no leading '+'.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return Real48Round(value);
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
  text = SkipLeadingBlanks(text);
  const std::size_t sign = !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
  if (text.size() == sign) return std::nullopt;
  for (std::size_t i = sign; i < text.size(); ++i)
    if (!IsDigit(text[i])) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc()) return std::nullopt;
  return value;
}
