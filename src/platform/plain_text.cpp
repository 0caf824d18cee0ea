// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/plain_text.h"

#include "platform/cp437.h"
#include "platform/pascal_text.h"

std::string CsvNumber(double x, int decimals) {
  std::string text;
  AppendCsvNumber(text, x, decimals);
  return text;
}

void AppendCsvNumber(std::string& text, double x, int decimals) {
  const std::size_t start = text.size();
  AppendReal(text, x, 0, decimals);
  if (text[start] == '-' && text.find_first_not_of("-0.", start) == std::string::npos) text.erase(start, 1);
}

std::string CsvText(std::string_view stored) {
  const std::string text = Utf8Trimmed(stored);
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}
