// SPDX-License-Identifier: GPL-3.0-or-later
#include <optional>
#include <string>

#include "observations/observation_picker.h"
#include "observations/observation_record.h"
#include "observations/observations.h"
#include "observations/state.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/configuration.h"
#include "screen/disk_space.h"
#include "screen/file_notices.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/record_rewrite.h"
#include "screen/record_search.h"
#include "screen/result_file.h"
#include "screen/state.h"

namespace {

constexpr int kErrorPause = 1000;

}  // namespace

void MoveObservationRecord() {
  ScreenDirty = true;
  RecordFile file(kObservationRecordSize);
  if (!PickAndOpenObservations(file) || !RequireWritable(file.path())) return;
  const std::int32_t source = SelectedObservation;
  ShowCursor();
  const std::int32_t target = AskTargetPosition(file, "Which position should the data be written to ?   ");
  if (target < 0) return;
  // Every record from the end down to the target makes room, whichever side
  // of it the moved record stands.
  MoveRecord(file, source, target,
             [](std::int32_t count, std::int32_t, std::int32_t to) -> std::int32_t { return count + 1 - to; });
  OpenPanel(1, 1, 80, 25, Colours.ScreenBackground);
}

void DeleteObservationRecord() {
  ScreenDirty = true;
  RecordFile file(kObservationRecordSize);
  if (!PickAndOpenObservations(file) || !RequireWritable(file.path())) return;
  const std::int32_t victim = SelectedObservation;
  if (!ConfirmDeletion(victim)) return;
  // The last record of a file is never deleted.
  if (file.Size() == 1) return;
  if (DeleteRecord(file, victim)) ReleaseDiskSpace(kObservationDeletionEstimate);
}

void CreateObservationFile() {
  OpenResultFileDialog();
  WriteAt(2, 2, "Do you want to create a new file of comet observations ? ");
  WriteAt(7, 4, "Create new file (y/n): ");
  if (ReadAnswer("YN") == 'N') return;
  WriteAt(7, 6, "Name of file         : ");
  const std::optional<ResultFile> target = AskResultFile({30, 6, ".Dat", 15, 12, kErrorPause, false});
  if (!target) return;
  // An existing file that is not to be overwritten stays as it is.
  if (!target->append) {
    if (!ReserveDiskSpace(kObservationFileEstimate)) return;
    const ObservationRecordBytes placeholder = EncodeObservationRecord(PlaceholderObservation());
    if (!WriteResultRecords(*target, kObservationRecordSize, placeholder)) {
      ShowFileNameError(15, 12, kErrorPause);
      return;
    }
  }
  if (AskActivateFile()) ObservationsFileName = target->name;
}

void SeekObservations() {
  const std::optional<std::string> activated =
      RunRecordSearch(NamedRecordSearch("S E E K    O B S E R V A T I O N S ", kObservationFileEstimate,
                                        CurrentObservation, DecodeObservationRecord, EncodeObservationRecord),
                      ObservationsFilePath(DataDirectory, ActiveFileName));
  if (activated) ObservationsFileName = *activated;
}
