// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-import refreshing an elements file of 3,000, 15,000 and 30,000
// comets with next month's list of the same comets (bench_lists.h), every
// made-up comet's orbit changed. The work grows with the list and the file:
// 30,000 comets take at most 12 times as long as 3,000.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/bench_lists.h"
#include "commands/import_command.h"
#include "platform/test_doubles.h"

namespace {

void WriteList(const std::string& path, int comets, std::uint64_t seed) {
  std::ofstream list(path);
  for (const std::string& line : MpcListLines(comets, seed)) list << line << "\n";
}

void RefreshElementsFile(benchmark::State& state) {
  const auto comets = static_cast<int>(state.range(0));
  ScratchDirectory dir;
  WriteList(dir.path() + "last.txt", comets, 2024);
  WriteList(dir.path() + "this.txt", comets, 2025);
  std::ostringstream made, made_err;
  if (RunImportCommand({dir.path() + "last.txt"}, made, made_err) != 0) state.SkipWithError(made_err.str().c_str());
  const std::vector<std::uint8_t> last_month = ReadFileBytes(dir.path() + "Komet.dat");
  for (auto _ : state) {
    state.PauseTiming();
    WriteFileBytes(dir.path() + "Komet.dat", last_month);
    state.ResumeTiming();
    std::ostringstream out, err;
    if (RunImportCommand({dir.path() + "this.txt"}, out, err) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * comets);
}
BENCHMARK(RefreshElementsFile)->ArgName("comets")->Arg(3000)->Arg(15000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
