#include "tools/element_export_screen.h"

#include <optional>
#include <string>

#include "elements/comet_picker.h"
#include "elements/comet_record.h"
#include "elements/state.h"
#include "platform/keyboard.h"
#include "platform/record_file.h"
#include "platform/text_replacement.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/configuration.h"
#include "screen/disk_space.h"
#include "screen/file_notices.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/result_file.h"
#include "screen/state.h"
#include "tools/element_export.h"

namespace {

using ExportLayout = void (*)(const CometRecord& comet, TextReplacement& out);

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
// runs out.
void ExportPickedComets(TextReplacement& out, ExportLayout layout) {
  for (;;) {
    if (!ReserveDiskSpace(kConversionEstimate)) return;
    TextBackground(Colours.BarBackground);
    RecordFile elements(kCometRecordSize);
    if (!PickAndOpen(elements)) return;
    ClrScr();
    layout(ReadCometRecord(elements, SelectedComet), out);
    elements.Close();
    WriteAt(1, 23, "Exit = [ESC]      Continue = [RETURN]");
    ReadCommandKey();
    ClrScr();
    if (LastKey == kKeyEscape) return;
  }
}

void ExportElements(ExportLayout layout) {
  ScreenDirty = true;
  if (!ReserveDiskSpace(kConversionEstimate)) return;
  AskForFileName();
  const std::optional<ResultFile> target = AskResultFile(kExportFileDialog);
  if (!target) return;
  // The export is written beside the file and put in its place when the
  // user is done, so that a full disk or a kill leaves the old file whole.
  TextReplacement out;
  if (!out.Start(target->path, target->append ? TextStart::kAfterOldContent : TextStart::kEmpty)) {
    ShowFileNameError(kExportFileDialog.error_column, kExportFileDialog.error_row, kExportFileDialog.error_pause_ms);
    return;
  }
  ActiveFileName = ElementsFileName;
  ExportPickedComets(out, layout);
  if (!out.Commit()) ReportWriteFailure();
}

}  // namespace

void ExportForDance() {
  ExportElements([](const CometRecord& comet, TextReplacement& out) { out.WriteLine(DanceLine(comet)); });
}

void ExportForGuide() {
  ExportElements([](const CometRecord& comet, TextReplacement& out) { out.WriteLine(GuideLine(comet)); });
}

void ExportForEcu() {
  ExportElements([](const CometRecord& comet, TextReplacement& out) {
    for (const std::string& line : EcuLines(comet)) out.WriteLine(line);
  });
}

void ExportForSkymap() {
  ExportElements([](const CometRecord& comet, TextReplacement& out) { out.WriteLine(SkymapLine(comet)); });
}
