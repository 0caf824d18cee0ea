// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/comet_picker.h"

#include "elements/comet_record.h"
#include "elements/state.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/record_list.h"
#include "screen/state.h"

namespace {

// The list drawn from `file`, opened here, which stays open afterwards.
bool PickCometFrom(RecordFile& file) {
  ScreenDirty = true;
  HideCursor();
  OpenPanel(1, 1, 80, 25, Colours.ScreenBackground);
  if (!file.Open(ElementsFilePath(DataDirectory, ActiveFileName))) {
    TextColor(Colours.LabelText);
    WriteLn("File Komet.Dat not found ");
    WaitForReturn(1, 15);
    return false;
  }
  const auto write_line = [&file](std::int32_t record) {
    Write(FormatInt(record, 3));
    CurrentComet = ReadCometRecord(file, record);
    Write(" ");
    WriteGlyphs(CurrentComet.comet_name.view());
    GotoXY(42, WhereY());
    WriteGlyphs(CurrentComet.provisional_designation.view());
    WriteLn();
  };
  const std::optional<std::int32_t> chosen = ChooseRecord(file, {write_line, {}});
  if (!chosen) return false;
  SelectedComet = static_cast<std::int16_t>(*chosen);
  return true;
}

}  // namespace

bool PickComet() {
  RecordFile file(kCometRecordSize);
  return PickCometFrom(file);
}

bool PickAndOpen(RecordFile& file) { return PickCometFrom(file); }
