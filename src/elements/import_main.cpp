#include <iostream>
#include <string>
#include <vector>

#include "elements/mpc_import.h"

int main(int argc, char** argv) {
  return ImportMpcComets(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
