// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/command_line.h"

#include <ostream>

#include "platform/cp437.h"
#include "platform/version.h"

namespace {

// Scans a command line against the command's table of options and hands what it finds to the
// command's handler. ReadCommandLine does the scan, ReadCommandLineOrAnswer turns its outcome into
// an exit status or into nothing when the command goes on, and ReadOperandsOrAnswer brings a
// handler that gathers operands. The handler runs during the scan, so it may have taken arguments
// before a later one is refused. Option names are compared whole, so a shortened one is unknown.
const CommandOption* FindOption(const CommandSyntax& syntax, std::string_view name) {
  for (const CommandOption& option : syntax.options)
    if (option.name == name) return &option;
  return nullptr;
}

}  // namespace

CommandLineOutcome ReadCommandLine(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                   const CommandLineHandler& take, std::ostream& err) {
  std::size_t operands = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // A "--help" that stands as the value of an option, as in "--step --help", is consumed further
    // down and never tested here.
    if (argument == "--help" || argument == "-h") return CommandLineOutcome::kHelp;
    if (argument == "--version") return CommandLineOutcome::kVersion;
    // The first "=" splits, so a value may hold more of them; without one, substr takes the whole
    // argument.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const CommandOption* option = FindOption(syntax, name);
    if (option == nullptr) {
      if (argument.starts_with('-') && argument != "-")
        CommandMessage(syntax, err) << "unknown option " << TerminalSafe(name) << "\n" << syntax.usage;
      else if (++operands > syntax.operands)
        CommandMessage(syntax, err) << "unexpected argument " << TerminalSafe(argument) << "\n" << syntax.usage;
      else if (take({}, argument))
        continue;
      // Also reached when the handler refuses an operand, which has then given its own message.
      return CommandLineOutcome::kRefused;
    }
    std::string_view value;
    if (!option->takes_value) {
      // The "=" itself is refused, even with nothing after it.
      if (equals != std::string_view::npos) {
        CommandMessage(syntax, err) << name << " takes no value\n" << syntax.usage;
        return CommandLineOutcome::kRefused;
      }
    } else if (equals != std::string_view::npos) {
      // "--step=" gives an empty value, not a missing one; the handler judges it.
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // Moving i on keeps the value from being read again as an option or operand.
      value = arguments[++i];
    } else {
      CommandMessage(syntax, err) << name << " needs a value\n" << syntax.usage;
      return CommandLineOutcome::kRefused;
    }
    if (!take(name, value)) return CommandLineOutcome::kRefused;
  }
  return CommandLineOutcome::kRead;
}

std::optional<int> ReadCommandLineOrAnswer(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                           const CommandLineHandler& take, std::string_view help, std::ostream& out,
                                           std::ostream& err) {
  switch (ReadCommandLine(syntax, arguments, take, err)) {
    case CommandLineOutcome::kRead:
      return std::nullopt;
    case CommandLineOutcome::kHelp:
      out << help;
      return 0;
    case CommandLineOutcome::kVersion:
      out << VersionText(syntax.command);
      return 0;
    case CommandLineOutcome::kRefused:
      break;
  }
  return 2;
}

std::optional<int> ReadOperandsOrAnswer(const CommandSyntax& syntax, const std::vector<std::string>& arguments,
                                        std::vector<std::string>& operands, std::string_view help, std::ostream& out,
                                        std::ostream& err) {
  // The option name is ignored, so the syntax must list no options, or their values would land
  // among the operands.
  const auto take = [&](std::string_view, std::string_view operand) {
    operands.emplace_back(operand);
    return true;
  };
  return ReadCommandLineOrAnswer(syntax, arguments, take, help, out, err);
}

std::ostream& CommandMessage(const CommandSyntax& syntax, std::ostream& err) { return err << syntax.command << ": "; }
