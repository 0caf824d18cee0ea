#include <iostream>
#include <string>
#include <vector>

#include "shell/tonight_command.h"

int main(int argc, char** argv) {
  return RunTonightCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
