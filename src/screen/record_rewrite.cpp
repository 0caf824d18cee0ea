#include "screen/record_rewrite.h"

#include <numeric>
#include <string>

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
constexpr int kPauseAfterPlacing = 200;

}  // namespace

std::vector<std::int32_t> StoredOrder(std::int32_t count) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

void RewriteRecordFile(RecordFile& file, const std::vector<std::int32_t>& order,
                       std::span<const ProgressStage> stages, std::span<const std::uint8_t> new_record) {
  ReplacementFile scratch(file.path(), file.record_size());
  std::vector<std::uint8_t> record(file.record_size());
  std::size_t written = 0;
  const auto write_until = [&](std::size_t count) {
    for (; written < count; ++written) {
      if (order[written] == kNewRecord) {
        scratch.file().Write(new_record.data());
      } else {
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

void InsertRecord(RecordFile& file, std::int32_t position, std::span<const std::uint8_t> record) {
  const std::int32_t count = file.Size();
  std::vector<std::int32_t> order = StoredOrder(count);
  order.insert(order.begin() + position, kNewRecord);
  const ProgressStage stage{12, "    Move records   ", count > 0 ? count - position + 1 : 0, count + 1 - position, 0};
  RewriteRecordFile(file, order, {&stage, 1}, record);
}

void MoveRecord(RecordFile& file, std::int32_t source, std::int32_t target, std::int32_t room_steps) {
  if (target == source) {
    file.Close();
    return;
  }
  const std::int32_t count = file.Size();
  std::vector<std::int32_t> order = StoredOrder(count);
  order.erase(order.begin() + source);
  order.insert(order.begin() + (source < target ? target - 1 : target), source);
  // Behind the record's new place, its old copy is closed up.
  const std::int32_t closing = source < target ? count - source : count - source - 1;
  const ProgressStage stages[] = {
      {10, "    Move records   ", room_steps, count + 1 - target, kPauseAfterPlacing},
      {10, "Delete old records ", closing, closing, 0},
  };
  RewriteRecordFile(file, order, stages);
}

void CopyRecord(RecordFile& file, std::int32_t source, std::int32_t target, std::int32_t room_steps) {
  if (target == source) {
    file.Close();
    return;
  }
  const std::int32_t count = file.Size();
  std::vector<std::int32_t> order = StoredOrder(count);
  order.insert(order.begin() + target, source);
  const ProgressStage stage{10, "    Copy record    ", room_steps, count + 1 - target, kPauseAfterPlacing};
  RewriteRecordFile(file, order, {&stage, 1});
}

void DeleteRecord(RecordFile& file, std::int32_t victim) {
  const std::int32_t count = file.Size();
  std::vector<std::int32_t> order = StoredOrder(count);
  order.erase(order.begin() + victim);
  const std::int32_t closing = count - 1 - victim;
  const ProgressStage stage{12, "  Delete records ! ", closing, closing, 0};
  RewriteRecordFile(file, order, {&stage, 1});
}

void CreateWithRecord(std::string_view path, std::span<const std::uint8_t> record) {
  RecordFile file(record.size());
  if (file.Create(path)) {
    file.Write(record.data());
    return;
  }
  Beep();
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  WriteAt(1, 24, "Error in filename ");
  WaitForReturn(30, 24);
}

bool ConfirmDeletion(std::int32_t record) {
  GotoXY(1, 23);
  ClrEol();
  TextColor(Colours.ValueText);
  Write("Comet " + std::to_string(record) + " will be deleted   (   Exit = [ESC]     Delete  = [RETURN]   ) ");
  do {
    ReadCommandKey();
  } while (LastKey != kKeyEscape && LastKey != kKeyReturn);
  return LastKey == kKeyReturn;
}

std::int32_t AskTargetPosition(const RecordFile& file, std::string_view question) {
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  GotoXY(1, 23);
  ClrEol();
  Write(question);
  Write("0 - ");
  WriteLn(std::to_string(file.Size()));
  const std::int32_t position = PickRecordPosition(file);
  return LastKey == kKeyEscape ? -1 : position;
}
