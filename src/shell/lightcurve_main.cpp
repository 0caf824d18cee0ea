/*
 * Passes arguments and standard streams to RunLightCurveCommand, whose result becomes the exit
 * status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "shell/lightcurve_command.h"

// The vector starts after argv[0], the program name.
int main(int argc, char** argv) {
  return RunLightCurveCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
