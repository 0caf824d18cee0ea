// ORBIVEX: comet elements, observations and ephemerides for the observer at
// the telescope. It takes no arguments and works in the current directory.
#include <cstdio>
#include <exception>

#include "platform/run_time_error.h"
#include "platform/terminal.h"
#include "shell/program.h"

int main() {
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
