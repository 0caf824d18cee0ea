// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_picker.h"

#include <string>

#include "observations/observation_record.h"
#include "observations/state.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/record_list.h"
#include "screen/state.h"

namespace {

// The name from column 5 is cut by the remark, which fills columns 29 to 78.
constexpr int kRemarkColumn = 26;
constexpr std::size_t kRemarkWidth = 50;

void WriteLine(RecordFile& file, std::int32_t record) {
  const ObservationRecord observation = ReadObservationRecord(file, record);
  Write(FormatInt(record, 3) + " ");
  WriteGlyphs(observation.comet_name);
  GotoXY(kRemarkColumn, WhereY());
  WriteGlyphs("   " + PadRight(observation.remarks[0], kRemarkWidth));
  WriteLn();
}

// While the ICQ conversion asks for a range, row 24 says which end of it.
void WriteConversionStep(IcqPickStep step) {
  GotoXY(1, 24);
  ClrEol();
  TextColor(Colours.WarningText + 128);
  WriteAt(20, 24, step == IcqPickStep::kFirst ? "1. Observation to convert   " : "Last Observation to convert ");
}

// The list drawn from `file`, opened here, which stays open afterwards.
bool PickObservationFrom(RecordFile& file, std::optional<IcqPickStep> icq_pick_step) {
  ScreenDirty = true;
  HideCursor();
  OpenPanel(1, 1, 80, 25, Colours.ScreenBackground);
  TextColor(Colours.LabelText);
  if (!file.Open(ObservationsFilePath(DataDirectory, ActiveFileName))) {
    WriteLn("File VDS.Dat not found");
    WaitForReturn(1, 15);
    return false;
  }
  RecordListLines lines{[&file](std::int32_t record) { WriteLine(file, record); }, {}};
  if (icq_pick_step) lines.write_footer = [step = *icq_pick_step] { WriteConversionStep(step); };
  const std::optional<std::int32_t> chosen = ChooseRecord(file, lines);
  if (!chosen) return false;
  SelectedObservation = static_cast<std::int16_t>(*chosen);
  return true;
}

}  // namespace

bool PickObservation(std::optional<IcqPickStep> icq_pick_step) {
  RecordFile file(kObservationRecordSize);
  return PickObservationFrom(file, icq_pick_step);
}

bool PickAndOpenObservations(RecordFile& file) { return PickObservationFrom(file, std::nullopt); }
