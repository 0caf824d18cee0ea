#include "elements/name_search.h"

#include <array>
#include <utility>

namespace {

// Letter case aside, for the letters of code page 437 that have two.
char Folded(char c) {
  constexpr std::array<std::pair<unsigned char, unsigned char>, 8> kCapitals = {
      {{0x8E, 0x84}, {0x99, 0x94}, {0x9A, 0x81}, {0x90, 0x82}, {0x8F, 0x86}, {0x92, 0x91}, {0x80, 0x87}, {0xA5, 0xA4}}};
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  for (const auto& [capital, small] : kCapitals)
    if (static_cast<unsigned char>(c) == capital) return static_cast<char>(small);
  return c;
}

}  // namespace

std::string SearchForm(std::string_view text) {
  std::string form;
  for (const char c : text)
    if (c != ' ') form += Folded(c);
  return form;
}

bool NameOrDesignationHolds(std::string_view name, std::string_view designation, std::string_view wanted) {
  return SearchForm(name).find(wanted) != std::string::npos ||
         SearchForm(designation).find(wanted) != std::string::npos;
}
