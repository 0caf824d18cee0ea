// SPDX-License-Identifier: GPL-3.0-or-later
// The operand COMET of the commands that work on one comet: a text that names
// one comet of the elements file by its name or designation, or "#N" for
// record N.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "elements/comet_record.h"

// What --help says of COMET, a paragraph.
extern const std::string_view kCometOperandHelp;

// The operand COMET in code page 437; nothing after saying on `err` that it
// holds a character no stored name can have.
std::optional<std::string> CometOperand(const CommandSyntax& syntax, std::string_view value, std::ostream& err);

struct FoundComet {
  std::optional<std::size_t> record;
  int status = 0;  // the exit status when there is no record
};

// The record of `comets` that COMET names (RecordsNamed: letter case and
// blanks aside, an exact designation or name before the records that merely
// hold the text), the first when they all carry one designation, with the
// others named on `err`; or "#N" for record N counted from 0. Nothing after
// saying why on `err`: status 2 for a COMET that names nothing (an empty
// text, a wrong record number) or records of more than one designation (at
// most 20 of them are listed), 1 when the elements file in force has no such
// comet.
FoundComet FindComet(const CommandSyntax& syntax, const std::vector<CometRecord>& comets, std::string_view comet,
                     std::ostream& err);
