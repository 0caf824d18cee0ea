// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/comet_operand.h"

#include <ostream>

#include "elements/name_search.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "screen/configuration.h"

const std::string_view kCometOperandHelp =
    "COMET is a text that the name or the designation of a record holds (the first\n"
    "such record; letter case and blanks do not matter), or #N for record number N,\n"
    "counted from 0 as in the comet picker (quote it, '#3': the shell takes a word\n"
    "that begins with # for a comment).\n"
    "\n";

std::optional<std::string> CometOperand(const CommandSyntax& syntax, std::string_view value, std::ostream& err) {
  std::optional<std::string> comet = Utf8ToCp437(value);
  if (!comet)
    CommandMessage(syntax, err) << "COMET: \"" << TerminalSafe(value)
                                << "\" holds a character that no stored name has\n";
  return comet;
}

FoundComet FindComet(const CommandSyntax& syntax, const std::vector<CometRecord>& comets, std::string_view comet,
                     std::ostream& err) {
  if (comet.starts_with('#')) {
    const std::optional<std::int32_t> number = ParseInt(comet.substr(1));
    if (!number || *number < 0) {
      CommandMessage(syntax, err) << "COMET: \"" << Cp437ToUtf8(comet) << "\" is no record number (#0, #1, ...)\n";
      return {std::nullopt, 2};
    }
    if (static_cast<std::size_t>(*number) < comets.size()) return {static_cast<std::size_t>(*number)};
    CommandMessage(syntax, err) << "there is no record " << *number << " in "
                                << Cp437ToUtf8(ElementsFilePath("", ElementsFileName)) << ", which holds "
                                << comets.size() << "\n";
    return {std::nullopt, 1};
  }
  const std::string wanted = SearchForm(comet);
  if (wanted.empty()) {
    CommandMessage(syntax, err) << "COMET: the text to look for is empty\n" << syntax.usage;
    return {std::nullopt, 2};
  }
  for (std::size_t n = 0; n < comets.size(); ++n)
    if (NameOrDesignationHolds(comets[n].comet_name, comets[n].provisional_designation, wanted)) return {n};
  CommandMessage(syntax, err) << "no comet in " << Cp437ToUtf8(ElementsFilePath("", ElementsFileName)) << " has \""
                              << Cp437ToUtf8(comet) << "\" in its name or designation\n";
  return {std::nullopt, 1};
}
