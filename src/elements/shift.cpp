// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/shift.h"

#include <optional>
#include <string>
#include <vector>

#include "elements/comet_picker.h"
#include "elements/comet_record.h"
#include "elements/database.h"
#include "elements/state.h"
#include "platform/record_file.h"
#include "platform/sound.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/disk_space.h"
#include "screen/file_notices.h"
#include "screen/panel.h"
#include "screen/record_rewrite.h"
#include "screen/state.h"

namespace {

constexpr int kRefusalPause = 2000;

// The records from the end down to the target make room, one progress step
// each; the record at the target itself moves only when the source lies
// before it.
std::int32_t CometRoomSteps(std::int32_t count, std::int32_t source, std::int32_t target) {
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
  if (!PickAndOpen(file) || !RequireWritable(file.path())) return std::nullopt;
  const std::int32_t source = SelectedComet;
  const std::int32_t target = AskTargetPosition(file, question);
  if (target < 0) return std::nullopt;
  CurrentComet = ReadCometRecord(file, source);
  return Placement{source, target};
}

}  // namespace

void ShiftCometRecords(RecordFile& file, std::int32_t target, std::int32_t source) {
  MoveRecord(file, source, target, CometRoomSteps);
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
  CopyRecord(file, source, target, CometRoomSteps);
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
  if (!RequireWritable(file.path()) || !ConfirmDeletion(source)) return;
  if (DeleteRecord(file, source)) ReleaseDiskSpace(kCometDeletionEstimate);
}
