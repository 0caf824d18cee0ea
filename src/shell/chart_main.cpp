#include <iostream>
#include <string>
#include <vector>

#include "shell/chart_command.h"

int main(int argc, char** argv) {
  return RunChartCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
