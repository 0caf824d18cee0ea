// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/result_file.h"

#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "platform/sound.h"
#include "platform/text_replacement.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/file_notices.h"
#include "screen/input.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/record_rewrite.h"
#include "screen/state.h"

void OpenResultFileDialog() {
  ScreenDirty = true;
  ResetScreenColours();
  ShowCursor();
  OpenPanel(1, 7, 80, 24, Colours.WorkAreaBackground);
  OpenPanel(kDialogLeft, kDialogTop, kDialogRight, kDialogBottom, Colours.ScreenBackground);
  TextColor(Colours.ValueText);
}

ResultFileAction ChooseResultFile(std::string_view path) {
  const FileTest test = FileExists(path);
  if (test != FileTest::kExists)
    return test == FileTest::kNameUsable ? ResultFileAction::kCreate : ResultFileAction::kUnusable;
  // A file that is there but cannot be replaced is refused before the
  // question, as a name that cannot be used is.
  if (!CanReplaceFile(path)) return ResultFileAction::kUnusable;
  OpenPanel(15, 15, 60, 18, Colours.BarBackground);
  TextColor(Colours.BarText);
  WriteAt(10, 2, " File already exists !! ");
  WriteAt(6, 3, " Overwrite ? (y/n) [ESC] = Exit ");
  switch (ReadAnswer("YN\x1B")) {
    case 'Y':
      return ResultFileAction::kCreate;
    case 'N':
      return ResultFileAction::kAppend;
    default:
      return ResultFileAction::kLeave;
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

bool WriteResultRecords(const ResultFile& target, std::size_t record_size, std::span<const std::uint8_t> records) {
  return WriteBeside(target.path, record_size, [&](ReplacementFile& version) {
    RecordFile old(record_size);
    if (target.append && old.Open(target.path)) version.CopyOldRecords(old);
    for (std::size_t at = 0; at + record_size <= records.size(); at += record_size)
      version.file().Write(records.data() + at);
  });
}

bool WriteResultText(const ResultFile& target, const std::vector<std::string>& lines) {
  return WriteUnderLock(target.path, [&] {
    TextReplacement text;
    if (!text.Start(target.path, target.append ? TextStart::kAfterOldContent : TextStart::kEmpty)) return false;
    for (const std::string& line : lines) text.WriteLine(line);
    return text.Commit();
  });
}
