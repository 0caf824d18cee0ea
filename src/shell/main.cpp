// SPDX-License-Identifier: GPL-3.0-or-later
// ORBIVEX: comet elements, observations and ephemeris for the observer at
// the telescope. It works in the current directory; its only arguments are
// --help and --version.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/run_time_error.h"
#include "platform/terminal.h"
#include "platform/version.h"
#include "shell/program.h"

namespace {

constexpr char kUsage[] = "usage: orbivex [--help | --version]";

constexpr char kHelpStart[] =
    "Usage: orbivex [--help | --version]\n"
    "\n"
    "ORBIVEX keeps your comet elements and observations and computes ephemerides\n"
    "and appulses on a full screen of 80 x 25 characters, with the keyboard alone.\n"
    "It works in the current directory: the data folder is the one you start it\n"
    "in (Orbivex.cfg, Beo.USR, Komet.dat, Vds.dat, ...).\n"
    "\n"
    "Keys: cursor left and right choose a menu, up and down an item; RETURN\n"
    "chooses; ESC leaves a screen. On a form, press k to edit the highlighted\n"
    "field and RETURN to end it. Y and N answer a question. EXIT, the last menu,\n"
    "ends the program.\n"
    "\n"
    "The commands beside it, each explained by its own --help:\n";

constexpr char kHelpEnd[] =
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n";

// The names of the commands, as the build makes them, in lines of at most
// 80 characters.
void WriteCompanions() {
  const std::string_view names = ORBIVEX_COMPANIONS;
  std::size_t column = 0;
  for (std::size_t at = 0; at < names.size();) {
    const std::size_t end = std::min(names.find(' ', at), names.size());
    const std::string_view name = names.substr(at, end - at);
    if (column > 0 && column + 1 + name.size() > 80) {
      std::fputc('\n', stdout);
      column = 0;
    }
    std::fputs(column == 0 ? "  " : " ", stdout);
    std::fwrite(name.data(), 1, name.size(), stdout);
    column += (column == 0 ? 2 : 1) + name.size();
    at = end + 1;
  }
  std::fputc('\n', stdout);
}

// The answer to arguments, which the program itself does not take.
int Answer(std::string_view argument, int count) {
  if (count == 1 && (argument == "--help" || argument == "-h")) {
    std::fputs(kHelpStart, stdout);
    WriteCompanions();
    std::fputs(kHelpEnd, stdout);
    return 0;
  }
  if (count == 1 && argument == "--version") {
    std::fputs(VersionText("orbivex").c_str(), stdout);
    return 0;
  }
  std::fprintf(stderr, "orbivex: unexpected argument %s; %s\n", TerminalSafe(argument).c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const int status = Answer(argv[1], argc - 1);
    // An answer that did not reach its place (a full disk, a closed pipe)
    // is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fputs("orbivex: cannot write standard output; what it was to show is lost\n", stderr);
      return status == 0 ? 1 : status;
    }
    return status;
  }
  try {
    {
      TerminalSession terminal;
      StartUp();
      MenuBarLoop();
      EndProgram();
      PresentScreen();
    }
    return 0;
  } catch (const RunTimeError& error) {
    StopTerminal();
    std::fprintf(stderr, "Runtime error %d: %s\n", error.code, error.path.c_str());
    return 1;
  } catch (const std::exception& error) {
    StopTerminal();
    std::fprintf(stderr, "orbivex: %s\n", error.what());
    return 1;
  }
}
