#include "elements/shift.h"

#include <optional>
#include <string>
#include <vector>

#include "elements/comet_picker.h"
#include "elements/comet_record.h"
#include "elements/database.h"
#include "elements/record_order.h"
#include "elements/state.h"
#include "platform/keyboard.h"
#include "platform/record_file.h"
#include "platform/sound.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/disk_space.h"
#include "screen/kit.h"
#include "screen/state.h"

namespace {

constexpr int kPauseAfterMove = 200;
constexpr int kRefusalPause = 2000;

// The records from the end down to the target make room, one progress step
// each; the record at the target itself moves only when the source lies
// before it.
std::int32_t RoomSteps(std::int32_t count, std::int32_t target, std::int32_t source) {
  return source < target ? count - target + 1 : count - target;
}

struct Placement {
  std::int32_t source;
  std::int32_t target;
};

// The comet to move or copy, read into CurrentComet, and where it goes; the
// file stays open.
std::optional<Placement> AskPlacement(RecordFile& file, std::string_view question) {
  ScreenDirty = true;
  TextColor(Colours.LabelText);
  ClrScr();
  if (!PickAndOpen(file)) return std::nullopt;
  const std::int32_t source = SelectedComet;
  const std::int32_t target = AskTargetPosition(file, question);
  if (target < 0) return std::nullopt;
  CurrentComet = ReadCometRecord(file, source);
  return Placement{source, target};
}

}  // namespace

void ShiftCometRecords(RecordFile& file, std::int32_t target, std::int32_t source) {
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
      {10, "    Move records   ", RoomSteps(count, target, source), count + 1 - target, kPauseAfterMove},
      {10, "Delete old records ", closing, closing, 0},
  };
  RewriteElementsFile(file, order, stages);
}

void MoveDatarecords() {
  RecordFile file(kCometRecordSize);
  const auto placement = AskPlacement(file, "Which position should the data be written to ?   ");
  if (!placement) return;
  ShiftCometRecords(file, placement->target, placement->source);
  OpenPanel(1, 1, 80, 25, Colours.ScreenBackground);
}

void CopyElements() {
  RecordFile file(kCometRecordSize);
  const auto placement = AskPlacement(file, "Which position should the elements be copied to ?   ");
  if (!placement) return;
  const auto [source, target] = *placement;
  if (target != source) {
    const std::int32_t count = file.Size();
    std::vector<std::int32_t> order = StoredOrder(count);
    order.insert(order.begin() + target, source);
    const ProgressStage stage{10, "    Copy record    ", RoomSteps(count, target, source), count + 1 - target,
                              kPauseAfterMove};
    RewriteElementsFile(file, order, {&stage, 1});
  }
  file.Close();
  OpenPanel(1, 1, 80, 25, Colours.ScreenBackground);
}

void DeleteDatarecords() {
  ScreenDirty = true;
  ReleaseDiskSpace(kCometDeletionEstimate);
  ClrScr();
  RecordFile file(kCometRecordSize);
  if (!PickAndOpen(file)) return;
  const std::int32_t source = SelectedComet;
  const std::int32_t count = file.Size();
  if (count == 1) {
    Write("Datafile cannot be deleted because file Komet.Dat will be deleted ");
    Delay(kRefusalPause);
    return;
  }
  GotoXY(1, 23);
  ClrEol();
  TextColor(Colours.ValueText);
  Write("Comet " + std::to_string(source) + " will be deleted   (   Exit = [ESC]     Delete  = [RETURN]   ) ");
  do {
    ReadCommandKey();
  } while (LastKey != kKeyEscape && LastKey != kKeyReturn);
  if (LastKey == kKeyEscape) return;
  std::vector<std::int32_t> order = StoredOrder(count);
  order.erase(order.begin() + source);
  const std::int32_t closing = count - 1 - source;
  const ProgressStage stage{12, "  Delete records ! ", closing, closing, 0};
  RewriteElementsFile(file, order, {&stage, 1});
  ReleaseDiskSpace(kCometDeletionEstimate);
}
