// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-tonight over 30,000 comets in the layout of the list that the
// Minor Planet Center publishes, imported by orbivex-import's own code. As
// in that list, most comets are far fainter than any limit: short-period
// comets of 10th to 17th absolute magnitude out to the giant planets, and
// long-period ones, some near perihelion, most on their way in or out; the
// demo's comets are among them. The whole command counts, from reading the
// configuration and the elements file to the printed table, each comet
// followed through the whole night; the goal is 40 ms.
//
// And the Minor Planet Center's own list of 2024-09-07 (beside the project
// in ../shared/elements-history, as CI has it) on a night of 2026, a year
// and a half from the epoch of most of its comets: moved under the planets,
// and with --two-body on their conics. The goal: the first at most 50 times
// the second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/bench_lists.h"
#include "commands/import_command.h"
#include "commands/tonight_command.h"
#include "platform/test_doubles.h"

namespace {

constexpr int kComets = 30000;

class MpcList {
 public:
  MpcList() {
    std::ofstream list(dir_.path() + "CometEls.txt");
    for (const std::string& line : MpcListLines(kComets)) list << line << "\n";
    list.close();
    std::ostringstream out, err;
    if (RunImportCommand({dir_.path() + "CometEls.txt"}, out, err) != 0) throw std::runtime_error(err.str());
  }

 private:
  ScratchDirectory dir_;
};

void TonightOverTheMpcList(benchmark::State& state) {
  MpcList list;
  const std::vector<std::string> arguments = {"--date", "2024-10-20", state.range(0) ? "--csv" : "--limit=12"};
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunTonightCommand(arguments, out, err) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * kComets);
}
BENCHMARK(TonightOverTheMpcList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void TonightOverTheListOf20240907(benchmark::State& state) {
  ScratchDirectory dir;
  std::ostringstream import_out, import_err;
  if (RunImportCommand({ELEMENTS_HISTORY "/CometEls-2024-09-07.txt"}, import_out, import_err) != 0) {
    state.SkipWithError(import_err.str().c_str());
    return;
  }
  std::vector<std::string> arguments = {"--date", "2026-03-01"};
  if (state.range(0)) arguments.emplace_back("--two-body");
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunTonightCommand(arguments, out, err) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(TonightOverTheListOf20240907)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
