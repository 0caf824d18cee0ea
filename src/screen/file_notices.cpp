// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/file_notices.h"

#include <string>

#include "platform/file_lock.h"
#include "platform/keyboard.h"
#include "platform/replacement_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"

namespace {

// The name without its folder, cut to what the notices' lines hold.
std::string ShownName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(path.substr(slash == std::string_view::npos ? 0 : slash + 1).substr(0, 14));
}

// The one-line notices about files, in the panel of the other notices.
void ShowFileNotice(std::string_view text) {
  ScreenDirty = true;
  OpenPanel(15, 15, 60, 17, Colours.BarBackground);
  TextColor(Colours.BarText);
  Beep();
  WriteAt(2, 1, text);
  WaitForReturn(2, 2);
}

// True when the user wants another try at a file in use.
bool AskTryAgain(std::string_view path) {
  ScreenDirty = true;
  OpenPanel(12, 15, 66, 18, Colours.BarBackground);
  TextColor(Colours.BarText);
  Beep();
  WriteAt(2, 1, ShownName(path) + " is in use by another ORBIVEX program");
  WriteAt(2, 3, "Try again = [RETURN]          Give up = [ESC] ");
  do {
    ReadCommandKey();
  } while (LastKey != kKeyReturn && LastKey != kKeyEscape);
  return LastKey == kKeyReturn;
}

}  // namespace

bool RequireWritable(std::string_view path) {
  if (CanReplaceFile(path)) return true;
  ReportReadOnly(path);
  return false;
}

void ReportReadOnly(std::string_view path) { ShowFileNotice("Error in filename " + ShownName(path) + " - read only"); }

void ReportWriteFailure() { ShowFileNotice("File not written, it is kept as it was "); }

std::optional<FileLock> LockForChange(std::string_view path, Replace what) {
  for (;;) {
    FileLock lock;
    switch (lock.Take(path, kScreenLockWaitMs, what)) {
      case LockOutcome::kTaken:
        return lock;
      case LockOutcome::kUnavailable:
        ReportWriteFailure();
        return std::nullopt;
      case LockOutcome::kBusy:
        if (!AskTryAgain(path)) return std::nullopt;
    }
  }
}

bool WriteUnderLock(std::string_view path, const std::function<bool()>& write, Replace what) {
  std::optional<FileLock> lock = LockForChange(path, what);
  if (!lock) return false;
  const bool written = write();
  lock.reset();
  if (!written) ReportWriteFailure();
  return written;
}

void ReportFileChanged(std::string_view path) { ShowFileNotice(ShownName(path) + " changed meanwhile: nothing done"); }
