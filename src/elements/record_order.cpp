#include "elements/record_order.h"

#include <numeric>
#include <string>

#include "elements/comet_record.h"
#include "elements/state.h"
#include "platform/keyboard.h"
#include "platform/record_file.h"
#include "platform/sound.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/input.h"
#include "screen/kit.h"
#include "screen/state.h"

namespace {

constexpr int kEmptyBarCells = 38;

}  // namespace

std::vector<std::int32_t> StoredOrder(std::int32_t count) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

void RewriteElementsFile(RecordFile& file, const std::vector<std::int32_t>& order,
                         std::span<const ProgressStage> stages) {
  ReplacementFile scratch(file.path(), kCometRecordSize);
  const CometRecordBytes current = EncodeCometRecord(CurrentComet);
  std::size_t written = 0;
  const auto write_until = [&](std::size_t count) {
    for (; written < count; ++written) {
      if (order[written] == kCurrentComet) {
        scratch.file().Write(current.data());
      } else {
        CometRecordBytes record;
        file.Seek(order[written]);
        file.Read(record.data());
        scratch.file().Write(record.data());
      }
    }
  };

  // The copying is spread over the progress updates, so the bar shows how far
  // the new file has come.
  const long long all_steps = std::accumulate(stages.begin(), stages.end(), 0LL,
                                              [](long long sum, const ProgressStage& s) { return sum + s.steps; });
  long long steps_shown = 0;
  OpenPanel(24, 10, 63, 16, Colours.BoxBackground);
  for (const ProgressStage& stage : stages) {
    TextColor(Colours.ValueText);
    WriteAt(stage.title_column, 1, stage.title);
    WriteAt(2, 5, std::string(kEmptyBarCells, kMediumShade));
    for (std::int32_t done = 1; done <= stage.steps; ++done) {
      ++steps_shown;
      write_until(static_cast<std::size_t>(static_cast<long long>(order.size()) * steps_shown / all_steps));
      ShowProgress(1, 4, 40, 6, stage.total, done, Colours.ValueText);
    }
    if (stage.pause_ms > 0) Delay(stage.pause_ms);
  }
  write_until(order.size());
  file.Close();
  scratch.Commit();
}

std::int32_t AskTargetPosition(const RecordFile& file, std::string_view question) {
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  GotoXY(1, 23);
  ClrEol();
  Write(question);
  Write("0 - ");
  WriteLn(std::to_string(file.Size()));
  const std::int32_t position = PickCometPosition(file);
  return LastKey == kKeyEscape ? -1 : position;
}
