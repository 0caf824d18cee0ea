#include "platform/pascal_text.h"

#include <charconv>
#include <cmath>

#include "platform/real48.h"

namespace {

constexpr int kSignificantDigits = 12;

// True when the whole text is one number: sign, digits, an optional point with
// digits, an optional exponent.
bool IsWholeReal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == text.size();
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

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string_view TrimmedRight(std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

std::string WithoutBlanks(std::string_view text) {
  std::string bare(text);
  std::erase(bare, ' ');
  return bare;
}

std::string FormatReal(double x, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  x = Real48Round(x);
  const bool negative = x < 0;
  // The stored precision carries about twelve significant digits; rounding to
  // them first keeps a stored 5.55 at 5.55 instead of 5.54999999999927.
  std::string digits = "0";
  int point = 1;  // digits before the decimal point
  if (x != 0) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific,
                                      kSignificantDigits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    digits.assign(1, text[0]).append(text.substr(2, e - 2));
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    point = exponent + 1;
  }
  const int keep = point + decimals;
  if (keep < 0) {
    digits.assign(1, '0');
    point = 1;
  } else if (keep < static_cast<int>(digits.size())) {
    const bool round_up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (round_up) {
      int i = keep - 1;
      for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
  }
  const auto digit_at = [&](int i) {
    return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
  };
  std::string out = negative ? "-" : "";
  if (point <= 0) out += '0';
  for (int i = 0; i < point; ++i) out += digit_at(i);
  if (decimals > 0) {
    out += '.';
    for (int i = 0; i < decimals; ++i) out += digit_at(point + i);
  }
  return PadLeft(out, width < 0 ? 0 : static_cast<std::size_t>(width));
}

std::string FormatInt(std::int64_t n, int width) {
  return PadLeft(std::to_string(n), width < 0 ? 0 : static_cast<std::size_t>(width));
}

std::optional<double> ParseReal(std::string_view text) {
  text = SkipLeadingBlanks(text);
  if (!IsWholeReal(text)) return std::nullopt;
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
