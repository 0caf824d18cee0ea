// SPDX-License-Identifier: GPL-3.0-or-later
// orbivex-lightcurve over a log of 100,000 observations of C/2023 A3, the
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
#include "commands/import_command.h"
#include "commands/lightcurve_command.h"
#include "observations/observation_record.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/test_doubles.h"

namespace {

constexpr int kObservations = 100000;

class ObservationLog {
 public:
  ObservationLog() {
    std::ostringstream out, err;
    if (RunImportCommand({DEMO_DATA "/CometEls.txt"}, out, err) != 0) throw std::runtime_error(err.str());
    // Five months around the perihelion of 2024 September 27, a rough
    // light curve with a scatter of a few tenths, some estimates uncertain
    // and some not seen.
    RecordFile file(kObservationRecordSize);
    if (!file.Create(ObservationsFilePath(dir_.path(), "Vds"))) throw std::runtime_error("no observation file");
    const double perihelion = MjdFromDate(27, 9, 2024, 20);
    for (int n = 0; n < kObservations; ++n) {
      const double mjd = perihelion - 70 + 150.0 * n / kObservations;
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
      WriteObservationRecord(file, n, o);
    }
  }

 private:
  ScratchDirectory dir_;
};

void LightCurveOfAHundredThousandObservations(benchmark::State& state) {
  ObservationLog log;
  std::vector<std::string> arguments = {"--svg", "Curve.svg", "Tsuchinshan"};
  if (state.range(0)) arguments.insert(arguments.begin(), "--csv");
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunLightCurveCommand(arguments, out, err) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * kObservations);
}
BENCHMARK(LightCurveOfAHundredThousandObservations)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
