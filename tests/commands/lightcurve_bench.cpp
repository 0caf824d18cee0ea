// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-lightcurve over a log of 100,000 observations of C/2023 A3, and
// over a file at its record limit of estimates by 400 observers, the
// elements imported from data/ by orbivex-import's own code. The whole
// command counts: reading the files, a position for every observation, the
// fit, the table and the SVG picture written beside its name and put in its
// place.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/calendar_text.h"
#include "commands/import_command.h"
#include "commands/lightcurve_command.h"
#include "observations/observation_record.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/test_doubles.h"

namespace {

class ObservationLog {
 public:
  // `observations` of them, by `observers` observers (none: without a code),
  // the first of them the most frequent.
  ObservationLog(int observations, int observers) {
    std::ostringstream out, err;
    if (RunImportCommand({DEMO_DATA "/CometEls.txt"}, out, err) != 0) throw std::runtime_error(err.str());
    // Five months around the perihelion of 2024 September 27, a rough
    // light curve with a scatter of a few tenths, some estimates uncertain
    // and some not seen.
    RecordFile file(kObservationRecordSize);
    if (!file.Create(ObservationsFilePath(dir_.path(), "Vds"))) throw std::runtime_error("no observation file");
    const double perihelion = MjdFromDate(27, 9, 2024, 20);
    for (int n = 0; n < observations; ++n) {
      const double mjd = perihelion - 70 + 150.0 * n / observations;
      const CalendarDate date = DateFromMjd(mjd);
      ObservationRecord o;
      o.comet_name = PadRight("Tsuchinshan-ATLAS", 32);
      o.provisional_designation = PadRight("C/2023 A3", 12);
      o.obs_year = date.year;
      o.obs_month = date.month;
      o.obs_day = date.day;
      o.day_thousandths = std::floor(date.hour / 24 * 1000);
      const double magnitude = 3 + 0.05 * std::fabs(mjd - perihelion) + 0.3 * std::sin(n * 2.4);
      std::string brightness = n % 20 == 0 ? "[" : "";
      brightness += FormatReal(magnitude, 0, 1);
      if (n % 7 == 0) brightness += ':';
      o.brightness = PadRight(brightness, 6);
      if (observers > 0) {
        const double share = std::fmod(n * 0.6180339887, 1.0);
        std::string code = "X";
        AppendZeroPadded(code, static_cast<int>(share * share * observers), 4);
        o.observer_code = code;
      }
      WriteObservationRecord(file, n, o);
    }
  }

 private:
  ScratchDirectory dir_;
};

// The command with --svg, and --csv too when `csv`.
void RunOverLog(benchmark::State& state, int observations, bool csv) {
  std::vector<std::string> arguments = {"--svg", "Curve.svg", "Tsuchinshan"};
  if (csv) arguments.insert(arguments.begin(), "--csv");
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunLightCurveCommand(arguments, out, err) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * observations);
}

void LightCurveOfAHundredThousandObservations(benchmark::State& state) {
  const ObservationLog log(100000, 0);
  RunOverLog(state, 100000, state.range(0) != 0);
}
BENCHMARK(LightCurveOfAHundredThousandObservations)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The largest file whose picture an observer opens: at most 150 ms.
void LightCurveOfAFileAtTheRecordLimit(benchmark::State& state) {
  constexpr int kRecordLimit = 32719;
  const ObservationLog log(kRecordLimit, 400);
  RunOverLog(state, kRecordLimit, false);
}
BENCHMARK(LightCurveOfAFileAtTheRecordLimit)->Unit(benchmark::kMillisecond);

}  // namespace
