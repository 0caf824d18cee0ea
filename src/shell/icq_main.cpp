#include <iostream>
#include <string>
#include <vector>

#include "shell/icq_command.h"

int main(int argc, char** argv) {
  return RunIcqCommand(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
