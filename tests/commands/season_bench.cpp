// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-season over 365 nights against orbivex-tonight over one, for the
// same comet in an elements file of its own: the whole commands, from
// reading the configuration and the file to the printed table. The goal: a
// season costs at most 400 nights of orbivex-tonight.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/import_command.h"
#include "commands/season_command.h"
#include "commands/tonight_command.h"
#include "platform/test_doubles.h"

namespace {

// C/2020 F3 in the Minor Planet Center's list of 2024-09-07, seen from 52
// degrees north in nautical twilight.
class NeowiseFolder {
 public:
  NeowiseFolder() {
    std::ofstream(dir_.path() + "list.txt")
        << "    CK20F030  2020 07  4.4061  0.294606  0.999241   37.3860   61.0972  129.1538  20240907   7.5  5.2  "
           "C/2020 F3 (NEOWISE)                                      MPEC 2021-O56\n";
    std::ostringstream out, err;
    if (RunImportCommand({"list.txt"}, out, err) != 0) throw std::runtime_error(err.str());
  }

 private:
  ScratchDirectory dir_;
};

const std::vector<std::string> kSite = {"--lat",           "52", "--lon",      "-13.4",
                                        "--ut-correction", "-2", "--twilight", "nautical"};

void Run(benchmark::State& state, int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
         std::vector<std::string> arguments) {
  NeowiseFolder folder;
  arguments.insert(arguments.end(), kSite.begin(), kSite.end());
  for (auto _ : state) {
    std::ostringstream out, err;
    if (command(arguments, out, err) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out);
  }
}

void TonightForOneComet(benchmark::State& state) {
  Run(state, RunTonightCommand, {"--date", "2020-07-15", "--limit", "40"});
}
BENCHMARK(TonightForOneComet)->Unit(benchmark::kMicrosecond);

void SeasonOf365Nights(benchmark::State& state) {
  Run(state, RunSeasonCommand, {"--from", "2020-03-01", "--to", "2021-02-28", "2020 F3"});
  state.SetItemsProcessed(state.iterations() * 365);
}
BENCHMARK(SeasonOf365Nights)->Unit(benchmark::kMicrosecond);

}  // namespace
