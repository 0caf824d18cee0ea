// SPDX-License-Identifier: GPL-3.0-or-later
// The one reader of the companions' command lines: options with or without
// a value, operands, and the two answers every command gives, --help and
// --version.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

struct CommandOption {
  std::string_view name;  // "--step"
  bool takes_value;
};

struct CommandSyntax {
  std::string_view command;  // the program's name, in front of every message
  std::string_view usage;    // shown after a command line that cannot be read
  std::span<const CommandOption> options;
  std::size_t operands;  // how many operands it takes at most
};

// Called for each option in turn with its name and value ("" for a flag),
// and for each operand with an empty name; false when it refuses the value,
// having said why on `err`.
using CommandLineHandler = std::function<bool(std::string_view option, std::string_view value)>;

enum class CommandLineOutcome { kRead, kHelp, kVersion, kRefused };

// Reads `arguments` from left to right. A value stands in the next argument
// ("--step 2", which may begin with "-": "--lon -13.4") or follows "="
// ("--step=2"). "--help" or "-h", and "--version", end the reading at once.
// An unknown option, a missing value, a value given to a flag and an operand
// too many are refused here with the usage; "-" alone is an operand.
CommandLineOutcome ReadCommandLine(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                   const CommandLineHandler& take, std::ostream& err);

// ReadCommandLine, then the answer that ends the command there: `help` on
// `out` and status 0 for --help, the name and version on `out` and status 0
// for --version, status 2 for a refused command line; nothing when the
// command goes on.
std::optional<int> ReadCommandLineOrAnswer(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                           const CommandLineHandler& take, std::string_view help, std::ostream& out,
                                           std::ostream& err);

// The same for a command whose options gather in `options`, taken by
// `take_own`.
template <typename Options>
std::optional<int> ReadCommandLineOrAnswer(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                           Options& options,
                                           bool (*take_own)(std::string_view option, std::string_view value,
                                                            Options& options, std::ostream& err),
                                           std::string_view help, std::ostream& out, std::ostream& err) {
  const auto take = [&](std::string_view option, std::string_view value) {
    return take_own(option, value, options, err);
  };
  return ReadCommandLineOrAnswer(syntax, arguments, take, help, out, err);
}

// The same for a command that takes operands alone, gathered in `operands`.
std::optional<int> ReadOperandsOrAnswer(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                        std::vector<std::string>& operands, std::string_view help, std::ostream& out,
                                        std::ostream& err);

// "<command>: " on `err`, for a message of the command's own. What the user
// typed goes into it through TerminalSafe.
std::ostream& CommandMessage(const CommandSyntax& syntax, std::ostream& err);
// A receiver of the computation's one-line warnings (the solvers, the Moon),
// each a message of its own; to be passed down a call as a TextSink.
inline auto ComputationMessages(const CommandSyntax& syntax, std::ostream& err) {
  return [&syntax, &err](std::string_view text) { CommandMessage(syntax, err) << Utf8Trimmed(text) << "\n"; };
}
