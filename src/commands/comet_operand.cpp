// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/comet_operand.h"

#include <algorithm>
#include <ostream>

#include "elements/name_search.h"
#include "platform/cp437.h"
#include "platform/pascal_text.h"
#include "screen/configuration.h"

// Turns the COMET that the user typed into the index of one record. CometOperand first brings the
// text into code page 437, and FindComet then goes one of two ways: "#N" is checked against the
// number of records, while other text is reduced by SearchForm and looked up by RecordsNamed. A
// refusal comes back as a missing record with exit status 1 or 2, its message already written.
// RecordText gives the records one look in these messages.
const std::string_view kCometOperandHelp =
    "COMET is a text that the name or the designation of a record holds (letter\n"
    "case and blanks do not matter), or #N for record number N, counted from 0 as\n"
    "in the comet picker (quote it, '#3': the shell takes a word that begins with\n"
    "# for a comment). A designation (C/2020 F3, 2020 F3, 12P) or a whole name\n"
    "that a record carries is taken before the records that merely hold the text.\n"
    "A text that names records of more than one designation is refused, and they\n"
    "are listed; of records that all carry one designation (a comet kept twice)\n"
    "the first is taken, and the others are named.\n"
    "\n";

namespace {

// The records a refused COMET lists, at most.
constexpr std::size_t kMostListed = 20;

// "#12 C/2020 F3 (NEOWISE)": a record as the messages name it, with its
// designation or without.
// Built by appending, which g++ 12 -O3 does not take for an overlapping
// copy as it does a chain of +.
std::string RecordText(std::size_t n, const std::vector<CometRecord>& comets, bool with_designation) {
  const std::string designation = with_designation ? Utf8Trimmed(comets[n].provisional_designation) : "";
  const std::string name = Utf8Trimmed(comets[n].comet_name);
  std::string text = "#";
  text += std::to_string(n);
  // An empty part is left out together with its blank or brackets, so a record 12 without a name
  // reads "#12 C/2020 F3".
  if (!designation.empty()) {
    text += ' ';
    text += designation;
  }
  if (!name.empty()) {
    text += " (";
    text += name;
    text += ')';
  }
  return text;
}

}  // namespace

std::optional<std::string> CometOperand(const CommandSyntax& syntax, std::string_view value, std::ostream& err) {
  std::optional<std::string> comet = Utf8ToCp437(value);
  // The text is still as the user typed it, so it is shown through TerminalSafe; FindComet shows
  // the converted text through Cp437ToUtf8.
  if (!comet)
    CommandMessage(syntax, err) << "COMET: \"" << TerminalSafe(value)
                                << "\" holds a character that no stored name has\n";
  return comet;
}

FoundComet FindComet(const CommandSyntax& syntax, const std::vector<CometRecord>& comets, std::string_view comet,
                     std::ostream& err) {
  if (comet.starts_with('#')) {
    const std::optional<std::int32_t> number = ParseInt(comet.substr(1));
    // A negative number has to go before the cast below: as an unsigned index it would be huge and
    // be reported as a record that is not there, with status 1 in place of 2.
    if (!number || *number < 0) {
      CommandMessage(syntax, err) << "COMET: \"" << Cp437ToUtf8(comet) << "\" is no record number (#0, #1, ...)\n";
      return {std::nullopt, 2};
    }
    // Of 5 records #4 is the last; #5 is well formed but absent, so it goes on to status 1.
    if (static_cast<std::size_t>(*number) < comets.size()) return {static_cast<std::size_t>(*number)};
    CommandMessage(syntax, err) << "there is no record " << *number << " in "
                                << Cp437ToUtf8(ElementsFilePath("", ElementsFileName)) << ", which holds "
                                << comets.size() << "\n";
    return {std::nullopt, 1};
  }
  const std::string wanted = SearchForm(comet);
  // Tested on the search form and not on the typed text, since the form is what the search
  // compares.
  if (wanted.empty()) {
    CommandMessage(syntax, err) << "COMET: the text to look for is empty\n" << syntax.usage;
    return {std::nullopt, 2};
  }
  const std::string file = Cp437ToUtf8(ElementsFilePath("", ElementsFileName));
  const NamedRecords named = RecordsNamed(comets, wanted);
  if (named.records.empty()) {
    CommandMessage(syntax, err) << "no comet in " << file << " has \"" << Cp437ToUtf8(comet)
                                << "\" in its name or designation\n";
    return {std::nullopt, 1};
  }
  // front() needs a list that is not empty, which the return above ensures.
  const std::size_t taken = named.records.front();
  if (named.one_comet) {
    if (named.records.size() > 1) {
      // The designation may be empty even for records taken as one comet; the message then gives
      // the name in its place.
      const std::string designation = Utf8Trimmed(comets[taken].provisional_designation);
      CommandMessage(syntax, err) << "\"" << Cp437ToUtf8(comet) << "\" names " << named.records.size() << " records of "
                                  << (designation.empty() ? Utf8Trimmed(comets[taken].comet_name) : designation) << ": "
                                  << RecordText(taken, comets, false) << " is taken, not";
      // Starts at 1 because record 0 of the list is the one taken. Records 3, 7 and 9 give "#3
      // (...) is taken, not #7 (...), #9 (...)".
      for (std::size_t i = 1; i < named.records.size(); ++i)
        err << (i > 1 ? ", " : " ") << RecordText(named.records[i], comets, false);
      err << "\n";
    }
    return {taken};
  }
  CommandMessage(syntax, err) << "\"" << Cp437ToUtf8(comet) << "\" names " << named.records.size() << " comets in "
                              << file << "; give the designation or the record number:\n";
  // The designation is shown here, as it is what the user needs to tell the comets apart. Of 23
  // records 20 are listed, then "and 3 more".
  for (std::size_t i = 0; i < std::min(named.records.size(), kMostListed); ++i)
    err << "  " << RecordText(named.records[i], comets, true) << "\n";
  if (named.records.size() > kMostListed) err << "  and " << named.records.size() - kMostListed << " more\n";
  return {std::nullopt, 2};
}
