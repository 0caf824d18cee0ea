#include "screen/result_file.h"

#include "platform/record_file.h"
#include "platform/sound.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/input.h"
#include "screen/kit.h"
#include "screen/state.h"

ResultFileAction ChooseResultFile(std::string_view path) {
  if (!FileExists(path)) return NameUsableFlag ? ResultFileAction::kCreate : ResultFileAction::kUnusable;
  // A file that is there but cannot be replaced is refused before the
  // question, as a name that cannot be used is.
  if (!CanReplaceFile(path)) return ResultFileAction::kUnusable;
  OpenPanel(15, 15, 60, 18, Colours.BarBackground);
  TextColor(Colours.BarText);
  WriteAt(10, 2, " File already exists !! ");
  WriteAt(6, 3, " Overwrite ? (y/n) [ESC] = Exit ");
  switch (ReadAnswer("YN\x1B")) {
    case 'Y': return ResultFileAction::kCreate;
    case 'N': return ResultFileAction::kAppend;
    default: return ResultFileAction::kLeave;
  }
}

void ShowFileNameError(int x, int y, int pause_ms) {
  Window(kDialogLeft, kDialogTop, kDialogRight, kDialogBottom);
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  Beep();
  WriteAt(x, y, "Error in filename ");
  Delay(pause_ms);
}

std::optional<ResultFile> AskResultFile(const ResultFileDialog& dialog) {
  for (;;) {
    std::string name = EditField(dialog.name_column, dialog.name_row, kResultNameWidth);
    // No name names no file: the user leaves.
    if (name.empty()) return std::nullopt;
    std::string path = OutputDirectory + name + std::string(dialog.extension);
    const ResultFileAction action = ChooseResultFile(path);
    if (action == ResultFileAction::kLeave) return std::nullopt;
    if (action == ResultFileAction::kUnusable) {
      ShowFileNameError(dialog.error_column, dialog.error_row, dialog.error_pause_ms);
      if (dialog.ask_again) continue;
      return std::nullopt;
    }
    // The question, and the dialog's lines that it stood over, are cleared.
    OpenPanel(15, 15, 60, 18, Colours.ScreenBackground);
    Window(kDialogLeft, kDialogTop, kDialogRight, kDialogBottom);
    return ResultFile{std::move(name), std::move(path), action == ResultFileAction::kAppend};
  }
}

bool AskActivateFile() {
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  WriteAt(7, 12, "Activate this file (y/n) ? : ");
  return ReadAnswer("YN") == 'Y';
}
