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

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "commands/import_command.h"
#include "commands/tonight_command.h"
#include "platform/test_doubles.h"

namespace {

constexpr int kComets = 30000;

// The same list on every run, whatever the library's distributions do.
class Draws {
 public:
  double Uniform(double low, double high) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return low + (high - low) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

 private:
  std::uint64_t state_ = 2024;
};

// One line of the list, in its columns.
std::string ElementsLine(int n, Draws& draws) {
  const bool periodic = n % 5 < 3;
  const double q = periodic ? draws.Uniform(0.5, 6.5) : draws.Uniform(0.2, 10.5);
  const double e = periodic ? draws.Uniform(0.05, 0.85) : draws.Uniform(0.97, 1.02);
  const double h = periodic ? draws.Uniform(10, 17.5) : draws.Uniform(5, 14);
  const double slope = periodic ? 4.0 : draws.Uniform(2, 4);
  const double perihelion = MjdFromDate(20, 10, 2024, 0) + draws.Uniform(-3000, 3000);
  const CalendarDate date = DateFromMjd(perihelion);
  const double peri = draws.Uniform(0, 360), node = draws.Uniform(0, 360), incl = draws.Uniform(0, 60);
  char designation[32], name[96], line[256];
  std::snprintf(designation, sizeof designation, "C/2%03d A%d", n / 100, n % 100 + 1);
  std::snprintf(name, sizeof name, "%s (Bench)", designation);
  std::snprintf(line, sizeof line,
                "%-12s  %04d %02d %7.4f %9.6f  %8.6f  %8.4f  %8.4f  %8.4f  20241017  %4.1f %4.1f  %-56s MPC 00000", "",
                date.year, date.month, date.day + date.hour / 24, q, e, peri, node, incl, h, slope, name);
  return line;
}

class MpcList {
 public:
  MpcList() {
    std::vector<std::string> demo;
    std::ifstream in(DEMO_DATA "/CometEls.txt");
    for (std::string line; std::getline(in, line);) demo.push_back(line);
    std::ofstream list(dir_.path() + "CometEls.txt");
    Draws draws;
    for (int n = 0; n < kComets; ++n)
      list << (n < static_cast<int>(demo.size()) ? demo[static_cast<std::size_t>(n)] : ElementsLine(n, draws)) << "\n";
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
