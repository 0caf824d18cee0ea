#include <iostream>
#include <string>
#include <vector>

#include "shell/ephemeris_command.h"

int main(int argc, char** argv) {
  return RunEphemerisCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
