#include <iostream>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "shell/icq_command.h"

int main(int argc, char** argv) {
  // A signal that ends the command takes the new version of the file with
  // it, never the file.
  CatchEndingSignals();
  return RunIcqCommand(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
