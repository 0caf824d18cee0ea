// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs of the command benchmarks on standard output, for the scripts
// that run the commands side by side with other programs:
//   write_bench_lists icq COUNT         an archive of ICQ lines
//   write_bench_lists mpc COUNT [SEED]  a list of comet orbits
#include <iostream>
#include <string>

#include "commands/bench_lists.h"

int main(int argc, char** argv) {
  const std::string kind = argc >= 3 ? argv[1] : "";
  if ((kind != "icq" && kind != "mpc") || argc > (kind == "mpc" ? 4 : 3)) {
    std::cerr << "usage: write_bench_lists icq COUNT | mpc COUNT [SEED]\n";
    return 2;
  }
  const int count = std::stoi(argv[2]);
  const std::vector<std::string> lines =
      kind == "icq" ? IcqArchiveLines(count) : MpcListLines(count, argc == 4 ? std::stoull(argv[3]) : 2024);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  std::cout << text;
  return 0;
}
