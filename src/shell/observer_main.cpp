#include <iostream>
#include <string>
#include <vector>

#include "shell/observer_command.h"

int main(int argc, char** argv) {
  return RunObserverCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
