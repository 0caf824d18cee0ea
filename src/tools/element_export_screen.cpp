// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/element_export_screen.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "elements/comet_picker.h"
#include "elements/comet_record.h"
#include "elements/state.h"
#include "platform/keyboard.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/configuration.h"
#include "screen/disk_space.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/result_file.h"
#include "screen/state.h"
#include "tools/element_export.h"

namespace {

using ExportLayout = std::vector<std::string> (*)(const CometRecord& comet);

constexpr ResultFileDialog kExportFileDialog{15, 4, ".txt", 15, 6, 500, true};

void AskForFileName() {
  OpenPanel(1, 7, 80, 24, Colours.WorkAreaBackground);
  OpenPanel(kDialogLeft, kDialogTop, kDialogRight, kDialogBottom, Colours.ScreenBackground);
  ShowCursor();
  TextColor(Colours.ValueText);
  WriteAt(1, 2, " Please enter name of converted file (without .\?\?\?) ");
  WriteAt(15, 10, "[RETURN] = Exit   ");
  SetColours(Colours.ProgressText, Colours.ProgressBarColour);
  WriteAt(15, 4, std::string(kResultNameWidth, ' '));
}

// One comet picked and written after another, until the user leaves the
// picker or the prompt after a comet with ESC, or the free-space estimate
// runs out. The file is put in place after every comet, written beside it
// in one step (it is small, the whole of it is cheap), so that an export
// stopped in any way leaves the comets picked so far and a kill or a full
// disk never a torn file; until the first comet the old file stays as it was.
void ExportPickedComets(ResultFile file, ExportLayout layout) {
  bool written = false;
  for (;;) {
    if (!ReserveDiskSpace(kConversionEstimate)) break;
    TextBackground(Colours.BarBackground);
    RecordFile elements(kCometRecordSize);
    if (!PickAndOpen(elements)) break;
    ClrScr();
    const std::vector<std::string> lines = layout(ReadCometRecord(elements, SelectedComet));
    elements.Close();
    // A file that can no longer be written ends the export with what it has.
    if (!WriteResultText(file, lines)) return;
    written = true;
    file.append = true;  // the next comet goes behind this one
    WriteAt(1, 23, "Exit = [ESC]      Continue = [RETURN]");
    ReadCommandKey();
    ClrScr();
    if (LastKey == kKeyEscape) return;
  }
  // No comet: the file is made, or emptied, as the user asked.
  if (!written) WriteResultText(file, {});
}

void ExportElements(ExportLayout layout) {
  ScreenDirty = true;
  if (!ReserveDiskSpace(kConversionEstimate)) return;
  AskForFileName();
  const std::optional<ResultFile> target = AskResultFile(kExportFileDialog);
  if (!target) return;
  if (!CanReplaceFile(target->path)) {
    ShowFileNameError(kExportFileDialog.error_column, kExportFileDialog.error_row, kExportFileDialog.error_pause_ms);
    return;
  }
  ActiveFileName = ElementsFileName;
  ExportPickedComets(*target, layout);
}

}  // namespace

void ExportForDance() {
  ExportElements([](const CometRecord& comet) { return std::vector<std::string>{DanceLine(comet)}; });
}

void ExportForGuide() {
  ExportElements([](const CometRecord& comet) { return std::vector<std::string>{GuideLine(comet)}; });
}

void ExportForEcu() {
  ExportElements([](const CometRecord& comet) {
    const std::array<std::string, 2> lines = EcuLines(comet);
    return std::vector<std::string>(lines.begin(), lines.end());
  });
}

void ExportForSkymap() {
  ExportElements([](const CometRecord& comet) { return std::vector<std::string>{SkymapLine(comet)}; });
}
