#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "elements/mpc_import.h"

int main(int argc, char** argv) {
  StopImportOnSignals();
  const int status = ImportMpcComets(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  if (const int signal_number = ImportStopSignal(); signal_number != 0) {
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
  }
  return status;
}
