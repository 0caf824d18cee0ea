// SPDX-License-Identifier: GPL-3.0-or-later
// The Database at the largest size its record numbers allow: 32,767 comets.
// One search and moving the first record behind the last should each take at
// most 50 ms, opening the picker well under that. The pause that lets the
// user see the completed bar of a move is the program's own wait and is not
// counted.
#include <benchmark/benchmark.h>

#include <string>

#include "elements/comet_picker.h"
#include "elements/comet_record.h"
#include "elements/database.h"
#include "elements/shift.h"
#include "elements/state.h"
#include "platform/record_file.h"
#include "platform/test_doubles.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/state.h"

namespace {

constexpr std::int32_t kCatalogue = kMaxCometRecords;

// A data directory with a catalogue in Komet.dat, made the active file.
class Catalogue {
 public:
  Catalogue() {
    ResetSharedState();
    ResetTextScreen();
    ApplyScheme("C");
    DataDirectory = OutputDirectory = dir_.path();
    ActiveFileName = "Komet";
    FreeDiskBytes = 1 << 30;
    RecordFile file(kCometRecordSize);
    file.Create(ElementsFilePath(DataDirectory, ActiveFileName));
    for (std::int32_t n = 0; n < kCatalogue; ++n) {
      CometRecord comet;
      comet.comet_name = PadCometName(n % 100 == 0 ? "Halley " + std::to_string(n) : "Comet " + std::to_string(n));
      comet.provisional_designation = PadDesignation("C/" + std::to_string(1900 + n % 100) + " A1");
      WriteCometRecord(file, n, comet);
    }
  }

 private:
  ScratchDirectory dir_;
  SoundRecorder sound_;
};

void OpenPicker(benchmark::State& state) {
  Catalogue catalogue;
  for (auto _ : state) {
    KeyScript keys{Key::Esc};
    benchmark::DoNotOptimize(PickComet());
  }
}
BENCHMARK(OpenPicker)->Unit(benchmark::kMillisecond);

void SeekByName(benchmark::State& state) {
  Catalogue catalogue;
  for (auto _ : state) {
    KeyScript keys{"k", "Halley", Key::Enter, Key::Esc, "n"};
    SeekComets();
  }
}
BENCHMARK(SeekByName)->Unit(benchmark::kMillisecond);

void MoveFirstBehindLast(benchmark::State& state) {
  Catalogue catalogue;
  for (auto _ : state) {
    RecordFile file(kCometRecordSize);
    file.Open(ElementsFilePath(DataDirectory, ActiveFileName));
    CurrentComet = ReadCometRecord(file, 0);
    ShiftCometRecords(file, kCatalogue, 0);
  }
}
BENCHMARK(MoveFirstBehindLast)->Unit(benchmark::kMillisecond);

}  // namespace
