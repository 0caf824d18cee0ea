#include "elements/comet_picker.h"

#include <algorithm>
#include <string>

#include "elements/comet_record.h"
#include "elements/state.h"
#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/kit.h"
#include "screen/state.h"

namespace {

constexpr int kPageLines = 21;

class CometList {
 public:
  explicit CometList(RecordFile& file)
      : file_(file), count_(std::min(file.Size(), kMaxCometRecords)) {}
  bool Run();

 private:
  void ShowLine(std::int32_t record);
  void ShowRecords(std::int32_t first, std::int32_t last);
  void ShowRecordsToTheEnd(std::int32_t first);
  void WriteHint();
  void WriteNumber();
  void Up();
  void Down();
  void PageDown();
  void PageUp();

  RecordFile& file_;
  // Record numbers are Integers to every caller, so a longer file is listed
  // only as far as they can count.
  const std::int32_t count_;
  std::int32_t current_ = 0;
  std::int32_t last_shown_ = 0;
  int row_ = 0;
  int lines_ = 0;
};

void CometList::ShowLine(std::int32_t record) {
  Write(FormatInt(record, 3));
  CurrentComet = ReadCometRecord(file_, record);
  Write(" ");
  Write(CurrentComet.comet_name.view());
  GotoXY(42, WhereY());
  WriteLn(CurrentComet.provisional_designation.view());
}

// A page is written from the top row of a clear screen down; afterwards the
// highlight stands on its last record.
void CometList::ShowRecords(std::int32_t first, std::int32_t last) {
  for (std::int32_t record = first; record <= last; ++record) ShowLine(record);
  lines_ = static_cast<int>(std::max(last - first + 1, 0));
  current_ = last_shown_ = std::max(last, first);
  row_ = lines_;
}

void CometList::ShowRecordsToTheEnd(std::int32_t first) {
  ShowRecords(first, count_ - 1);
  const std::uint8_t colour = TextAttr() & 0x0F;
  TextColor(Colours.WarningText);
  WriteLn("End of File");
  TextColor(colour);
}

void CometList::WriteHint() {
  WriteAt(1, 23, std::string("Select: ") + kArrowUp + kArrowDown +
                     "   Next  : PgDn / PgUp          Choice : [RETURN]         Exit: [ESC]");
  WriteLn();
}

void CometList::WriteNumber() { WriteAt(1, row_, FormatInt(current_, 3)); }

void CometList::Up() {
  WriteNumber();
  --current_;
  --row_;
  if (current_ < last_shown_ - (kPageLines - 1)) {
    current_ = last_shown_ - (kPageLines - 1);
    row_ = 1;
  }
  if (row_ < 1) {
    row_ = 1;
    current_ = count_ - lines_;
  }
}

void CometList::Down() {
  WriteNumber();
  ++current_;
  ++row_;
  if (current_ >= last_shown_) {
    current_ = last_shown_;
    row_ = lines_;
  }
}

// The next page starts with the highlighted record.
void CometList::PageDown() {
  ClrScr();
  if (current_ + (kPageLines - 1) >= count_) {
    ShowRecordsToTheEnd(current_);
  } else {
    ShowRecords(current_, current_ + (kPageLines - 1));
  }
  WriteHint();
}

void CometList::PageUp() {
  ClrScr();
  const std::int32_t first = current_ - 2 * (kPageLines - 1);
  if (first < 0) {
    ShowRecords(0, std::min(count_, kPageLines) - 1);
  } else {
    ShowRecords(first, first + (kPageLines - 1));
  }
  WriteHint();
}

bool CometList::Run() {
  TextColor(Colours.LabelText);
  if (count_ > kPageLines) {
    ShowRecords(0, kPageLines - 1);
  } else {
    ShowRecordsToTheEnd(0);
  }
  WriteHint();
  for (;;) {
    if (lines_ > 0) {
      SetColours(Colours.PickerSelectedText, Colours.PickerSelectedBackground);
      WriteNumber();
    }
    SetColours(Colours.PickerText, Colours.PickerBackground);
    ReadCommandKey();
    if (LastKey == kKeyEscape) return false;
    // An empty file has no record to hand over; only ESC leaves it.
    if (lines_ == 0) {
      if (LastKey == kKeyReturn) Beep();
      continue;
    }
    switch (LastKey) {
      case kUp: Up(); break;
      case kDown: Down(); break;
      case kPageDown: PageDown(); break;
      case kPageUp: PageUp(); break;
      default: break;
    }
    SelectedComet = static_cast<std::int16_t>(current_);
    if (LastKey == kKeyReturn) break;
  }
  ChosenCometPosition = SelectedComet;
  return true;
}

}  // namespace

bool PickComet() {
  ScreenDirty = true;
  HideCursor();
  OpenPanel(1, 1, 80, 25, Colours.ScreenBackground);
  RecordFile file(kCometRecordSize);
  if (!file.Open(ElementsFilePath(DataDirectory, ActiveFileName))) {
    TextColor(Colours.LabelText);
    WriteLn("File Komet.Dat not found ");
    WaitForReturn(1, 15);
    return false;
  }
  return CometList(file).Run();
}

bool PickAndOpen(RecordFile& file) {
  return PickComet() && file.Open(ElementsFilePath(DataDirectory, ActiveFileName));
}
