#include "platform/plain_text.h"

#include "platform/pascal_text.h"

std::string CsvNumber(double x, int decimals) {
  std::string text = FormatReal(x, 0, decimals);
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}
