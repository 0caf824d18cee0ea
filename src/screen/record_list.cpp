// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/record_list.h"

#include <algorithm>
#include <string>

#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"

namespace {

constexpr int kPageLines = 21;
// Record numbers are Integers to every caller, so a longer file is listed
// only as far as they can count.
constexpr std::int32_t kMaxListedRecords = 32767;

class RecordList {
 public:
  RecordList(const RecordFile& file, const RecordListLines& lines)
      : lines_(lines), count_(std::min(file.Size(), kMaxListedRecords)) {}
  std::optional<std::int32_t> Run();

 private:
  void ShowRecords(std::int32_t first, std::int32_t last);
  void ShowRecordsToTheEnd(std::int32_t first);
  void WriteHint();
  void WriteNumber();
  void Up();
  void Down();
  void PageDown();
  void PageUp();

  const RecordListLines& lines_;
  const std::int32_t count_;
  std::int32_t current_ = 0;
  std::int32_t last_shown_ = 0;
  int row_ = 0;
  int lines_shown_ = 0;
};

// A page is written from the top row of a clear screen down; afterwards the
// highlight stands on its last record.
void RecordList::ShowRecords(std::int32_t first, std::int32_t last) {
  for (std::int32_t record = first; record <= last; ++record) lines_.write_line(record);
  lines_shown_ = static_cast<int>(std::max(last - first + 1, 0));
  current_ = last_shown_ = std::max(last, first);
  row_ = lines_shown_;
}

void RecordList::ShowRecordsToTheEnd(std::int32_t first) {
  ShowRecords(first, count_ - 1);
  const std::uint8_t colour = TextAttr() & 0x0F;
  TextColor(Colours.WarningText);
  WriteLn("End of File");
  TextColor(colour);
}

void RecordList::WriteHint() {
  WriteAt(1, 23,
          std::string("Select: ") + kArrowUp + kArrowDown +
              "   Next  : PgDn / PgUp          Choice : [RETURN]         Exit: [ESC]");
  WriteLn();
  if (lines_.write_footer) lines_.write_footer();
}

void RecordList::WriteNumber() { WriteAt(1, row_, FormatInt(current_, 3)); }

void RecordList::Up() {
  WriteNumber();
  --current_;
  --row_;
  if (current_ < last_shown_ - (kPageLines - 1)) {
    current_ = last_shown_ - (kPageLines - 1);
    row_ = 1;
  }
  if (row_ < 1) {
    row_ = 1;
    current_ = count_ - lines_shown_;
  }
}

void RecordList::Down() {
  WriteNumber();
  ++current_;
  ++row_;
  if (current_ >= last_shown_) {
    current_ = last_shown_;
    row_ = lines_shown_;
  }
}

// The next page starts with the highlighted record.
void RecordList::PageDown() {
  ClrScr();
  if (current_ + (kPageLines - 1) >= count_) {
    ShowRecordsToTheEnd(current_);
  } else {
    ShowRecords(current_, current_ + (kPageLines - 1));
  }
  WriteHint();
}

void RecordList::PageUp() {
  ClrScr();
  const std::int32_t first = current_ - 2 * (kPageLines - 1);
  if (first < 0) {
    ShowRecords(0, std::min(count_, kPageLines) - 1);
  } else {
    ShowRecords(first, first + (kPageLines - 1));
  }
  WriteHint();
}

std::optional<std::int32_t> RecordList::Run() {
  TextColor(Colours.LabelText);
  if (count_ > kPageLines) {
    ShowRecords(0, kPageLines - 1);
  } else {
    ShowRecordsToTheEnd(0);
  }
  WriteHint();
  for (;;) {
    if (lines_shown_ > 0) {
      SetColours(Colours.PickerSelectedText, Colours.PickerSelectedBackground);
      WriteNumber();
    }
    SetColours(Colours.PickerText, Colours.PickerBackground);
    ReadCommandKey();
    if (LastKey == kKeyEscape) return std::nullopt;
    // An empty file has no record to hand over; only ESC leaves it.
    if (lines_shown_ == 0) {
      if (LastKey == kKeyReturn) Beep();
      continue;
    }
    switch (LastKey) {
      case kUp:
        Up();
        break;
      case kDown:
        Down();
        break;
      case kPageDown:
        PageDown();
        break;
      case kPageUp:
        PageUp();
        break;
      default:
        break;
    }
    if (LastKey == kKeyReturn) return current_;
  }
}

}  // namespace

std::optional<std::int32_t> ChooseRecord(const RecordFile& file, const RecordListLines& lines) {
  return RecordList(file, lines).Run();
}
