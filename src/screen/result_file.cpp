#include "screen/result_file.h"

#include <algorithm>

#include "platform/record_file.h"

#include "platform/sound.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/input.h"
#include "screen/kit.h"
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
  if (!FileExists(path)) return NameUsableFlag ? ResultFileAction::kCreate : ResultFileAction::kUnusable;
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

namespace {

// The whole of an existing file, nothing for a missing or empty one.
std::vector<std::uint8_t> StoredBytes(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  RecordFile measure(1);
  if (!measure.Open(path) || measure.Size() == 0) return bytes;
  bytes.resize(static_cast<std::size_t>(measure.Size()));
  measure.Close();
  RecordFile whole(bytes.size());
  if (whole.Open(path)) whole.Read(bytes.data());
  return bytes;
}

// The file cannot be written when its new version cannot be begun.
bool BeginNewVersion(std::optional<ReplacementFile>& version, const std::string& path, std::size_t record_size) {
  try {
    version.emplace(path, record_size);
  } catch (const RunTimeError&) {
    return false;
  }
  return true;
}

}  // namespace

bool WriteResultRecords(const ResultFile& target, std::size_t record_size, std::span<const std::uint8_t> records,
                        const std::function<bool()>& go_on) {
  const std::vector<std::uint8_t> old = target.append ? StoredBytes(target.path) : std::vector<std::uint8_t>{};
  std::optional<ReplacementFile> version;
  if (!BeginNewVersion(version, target.path, record_size)) return false;
  RecordFile& file = version->file();
  // A trailing partial record of the old file is not one of its records.
  for (std::size_t at = 0; at + record_size <= old.size(); at += record_size) file.Write(old.data() + at);
  for (std::size_t at = 0; at + record_size <= records.size(); at += record_size) {
    file.Write(records.data() + at);
    if (go_on && !go_on()) break;
  }
  version->Commit();
  return true;
}

bool WriteResultText(const ResultFile& target, const std::vector<std::string>& lines) {
  std::vector<std::uint8_t> text = target.append ? StoredBytes(target.path) : std::vector<std::uint8_t>{};
  for (const std::string& line : lines) {
    text.insert(text.end(), line.begin(), line.end());
    text.insert(text.end(), {'\r', '\n'});
  }
  // The text goes in as one record of its own length.
  std::optional<ReplacementFile> version;
  if (!BeginNewVersion(version, target.path, std::max<std::size_t>(text.size(), 1))) return false;
  if (!text.empty()) version->file().Write(text.data());
  version->Commit();
  return true;
}
