// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/name_search.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Letter case aside, for the letters of code page 437 that have two.
char Folded(char c) {
  constexpr std::array<std::pair<unsigned char, unsigned char>, 8> kCapitals = {
      {{0x8E, 0x84}, {0x99, 0x94}, {0x9A, 0x81}, {0x90, 0x82}, {0x8F, 0x86}, {0x92, 0x91}, {0x80, 0x87}, {0xA5, 0xA4}}};
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  if (static_cast<unsigned char>(c) < 0x80) return c;
  for (const auto& [capital, small] : kCapitals)
    if (static_cast<unsigned char>(c) == capital) return static_cast<char>(small);
  return c;
}

// The search form of `text` written from `form` on; its end.
char* WriteSearchForm(std::string_view text, char* form) {
  for (const char c : text)
    if (c != ' ') *form++ = Folded(c);
  return form;
}

// Whether the search form of `text` holds `wanted`: made in place for a
// stored text, as every record of a large file is asked.
bool FormHolds(std::string_view text, std::string_view wanted) {
  std::array<char, 256> form;
  if (text.size() > form.size()) return SearchForm(text).find(wanted) != std::string::npos;
  const char* end = WriteSearchForm(text, form.data());
  return std::string_view(form.data(), static_cast<std::size_t>(end - form.data())).find(wanted) !=
         std::string_view::npos;
}

}  // namespace

std::string SearchForm(std::string_view text) {
  std::string form(text.size(), ' ');
  form.resize(static_cast<std::size_t>(WriteSearchForm(text, form.data()) - form.data()));
  return form;
}

bool NameOrDesignationHolds(std::string_view name, std::string_view designation, std::string_view wanted) {
  return FormHolds(name, wanted) || FormHolds(designation, wanted);
}

namespace {

// Whether `wanted` is the record's designation, with or without the prefix
// of its kind ("C/", "P/"), or its whole name.
bool NamesExactly(const CometRecord& comet, std::string_view wanted) {
  const std::string designation = SearchForm(comet.provisional_designation);
  const std::size_t slash = designation.find('/');
  return wanted == designation || (slash != std::string::npos && wanted == designation.substr(slash + 1)) ||
         wanted == SearchForm(comet.comet_name);
}

// What tells two records of one comet: the designation, or for a record
// without one its name.
std::string CometKey(const CometRecord& comet) {
  const std::string designation = SearchForm(comet.provisional_designation);
  return designation.empty() ? "name " + SearchForm(comet.comet_name) : designation;
}

}  // namespace

NamedRecords RecordsNamed(const std::vector<CometRecord>& comets, std::string_view wanted) {
  NamedRecords partly, exactly;
  for (std::size_t n = 0; n < comets.size(); ++n) {
    if (!NameOrDesignationHolds(comets[n].comet_name, comets[n].provisional_designation, wanted)) continue;
    partly.records.push_back(n);
    if (NamesExactly(comets[n], wanted)) exactly.records.push_back(n);
  }
  NamedRecords& named = exactly.records.empty() ? partly : exactly;
  if (!named.records.empty()) {
    const std::string key = CometKey(comets[named.records.front()]);
    named.one_comet = std::all_of(named.records.begin(), named.records.end(),
                                  [&](std::size_t n) { return CometKey(comets[n]) == key; });
  }
  return named;
}
