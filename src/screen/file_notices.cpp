// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/file_notices.h"

#include <string>

#include "platform/replacement_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"

namespace {

// The one-line notices about files, in the panel of the other notices.
void ShowFileNotice(std::string_view text) {
  ScreenDirty = true;
  OpenPanel(15, 15, 60, 17, Colours.BarBackground);
  TextColor(Colours.BarText);
  Beep();
  WriteAt(2, 1, text);
  WaitForReturn(2, 2);
}

}  // namespace

bool RequireWritable(std::string_view path) {
  if (CanReplaceFile(path)) return true;
  ReportReadOnly(path);
  return false;
}

void ReportReadOnly(std::string_view path) {
  const std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
  ShowFileNotice("Error in filename " + name.substr(0, 14) + " - read only");
}

void ReportWriteFailure() { ShowFileNotice("File not written, it is kept as it was "); }
