// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog around a file that the user names for the program to write: the
// searches' result files, new observation files, the ICQ text, the element
// exports and the ephemeris text. Every such dialog stands in the panel
// (10,8)-(70,24); positions are inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kDialogLeft = 10, kDialogTop = 8, kDialogRight = 70, kDialogBottom = 24;
// The name without its extension, as the old file system took it.
inline constexpr int kResultNameWidth = 8;

// The work area cleared and the dialog panel opened on it, for a dialog
// that sets ScreenDirty: the cursor on, text in ValueText.
void OpenResultFileDialog();

enum class ResultFileAction { kCreate, kAppend, kLeave, kUnusable };

// What to do with `path`: a new file, or for an existing one the answer to
// " File already exists !! " / " Overwrite ? (y/n) [ESC] = Exit " (Y writes a
// new file, N appends, ESC leaves); kUnusable when no file of that name can
// be made. The question's panel stays until the caller draws over it.
ResultFileAction ChooseResultFile(std::string_view path);

// The bell and "Error in filename " at (x,y) of the dialog's panel, for the
// user to read during `pause_ms`.
void ShowFileNameError(int x, int y, int pause_ms);

struct ResultFileDialog {
  int name_column, name_row;  // the name field
  std::string_view extension;
  int error_column, error_row;  // "Error in filename "
  int error_pause_ms;
  bool ask_again;  // after an unusable name, instead of leaving
};

struct ResultFile {
  std::string name;
  std::string path;  // OutputDirectory + name + extension
  bool append;
};

// The name typed into the 8-character field and its tests; a usable name
// clears the question's panel again. Nothing when the user gave no name, left at the overwrite question, or gave an
// unusable name where the dialog does not ask again.
std::optional<ResultFile> AskResultFile(const ResultFileDialog& dialog);

// "Activate this file (y/n) ? : " at (7,12); true for Y.
bool AskActivateFile();

// The file `target` names with `records` (each of `record_size` bytes, one
// after the other) behind its old records when it is appended to (a damaged
// partial record filled to a whole one). The new version is made beside the
// file, under its lock, and takes its place in one step, so an abandoned or
// failed run leaves the old one. False, after saying so, when the file
// cannot be written (a full disk) or the user gave up while another program
// held it.
bool WriteResultRecords(const ResultFile& target, std::size_t record_size, std::span<const std::uint8_t> records);
// The same for a text file: `lines`, each ended by CR LF, behind its old
// text when it is appended to.
bool WriteResultText(const ResultFile& target, const std::vector<std::string>& lines);
