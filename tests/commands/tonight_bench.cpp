// orbivex-tonight over the whole list of comets that the Minor Planet Center
// publishes, about a thousand: the list of data/ repeated to that length and
// imported by orbivex-import's own code. The whole command counts, from
// reading the configuration and the elements file to the printed table,
// each comet followed through the whole night; it should stay well under
// 50 ms.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/import_command.h"
#include "commands/tonight_command.h"
#include "platform/test_doubles.h"

namespace {

constexpr int kComets = 1000;

class MpcList {
 public:
  MpcList() {
    std::vector<std::string> lines;
    std::ifstream in(DEMO_DATA "/CometEls.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::ofstream list(dir_.path() + "CometEls.txt");
    for (int n = 0; n < kComets; ++n) list << lines[static_cast<std::size_t>(n) % lines.size()] << "\n";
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

}  // namespace
