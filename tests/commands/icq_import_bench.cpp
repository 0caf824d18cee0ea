// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-icq --import of an archive of 30,000 ICQ lines shaped as the
// archives hand them out (bench_lists.h): into an empty observations file,
// and again into the file it made, where every line is there already. The
// goal is at least 3 times the speed of a plain Python script that parses,
// de-duplicates, sorts and writes the same records, and at most 8 times a
// cp of the file written: icq_import_bench.sh times the command, that
// script (icq_import_bench.py) and cp side by side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/bench_lists.h"
#include "commands/icq_command.h"
#include "platform/test_doubles.h"

namespace {

constexpr int kLines = 30000;

void IcqImport(benchmark::State& state) {
  const bool again = state.range(0) != 0;
  ScratchDirectory dir;
  std::ofstream archive(dir.path() + "archive.icq");
  for (const std::string& line : IcqArchiveLines(kLines)) archive << line << "\n";
  archive.close();
  const std::vector<std::string> arguments = {"--import", dir.path() + "archive.icq"};
  const auto import = [&] {
    std::ostringstream out, err;
    if (RunIcqCommand(arguments, out, err) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out);
  };
  if (again) import();
  for (auto _ : state) {
    if (!again) {
      state.PauseTiming();
      std::remove((dir.path() + "Vds.dat").c_str());
      state.ResumeTiming();
    }
    import();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(IcqImport)->ArgName("again")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
