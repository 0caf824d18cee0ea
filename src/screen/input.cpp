// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/input.h"

#include <algorithm>

#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"

namespace {

constexpr int kEditorCapacity = 60;

// The editor's buffer, with the old string library's rules for places
// beyond the end: deleting there does nothing, inserting there appends.
class EditBuffer {
 public:
  void Delete(int place) {
    if (place >= 1 && place <= static_cast<int>(text_.size())) text_.erase(static_cast<std::size_t>(place - 1), 1);
  }
  void Insert(char ch, int place) {
    if (place < 1) place = 1;
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(place - 1), text_.size());
    text_.insert(at, 1, ch);
    if (text_.size() > kEditorCapacity) text_.resize(kEditorCapacity);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

bool Accepted(std::uint8_t key) { return (key >= 33 && key <= 153) || key == 225; }

std::int32_t PickFromZeroTo(std::int32_t record_count) {
  HideCursor();
  std::int32_t n = 0;
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  WriteAt(7, 24,
          std::string("Cursor Keys") + "  " + kArrowDown + kArrowUp +
              "  +/-  1       PgDn/PgUp  +/- 10    [RETURN]      [ESC] ");
  SetColours(Colours.PickerSelectedText, Colours.PickerSelectedBackground);
  WriteAt(1, 24, FormatInt(n, 4));
  do {
    SetColours(Colours.SelectedText, Colours.PickerSelectedBackground);
    WriteAt(1, 24, FormatInt(n, 4));
    switch (ReadCommandKey()) {
      case kKeyEscape:
        ScreenDirty = true;
        return n;
      case kUp:
        if (--n <= 0) n = 0;
        break;
      case kPageUp:
        n -= 10;
        if (n <= 10) n = 0;
        break;
      case kDown:
        if (++n >= record_count) n = record_count;
        break;
      case kPageDown:
        n += 10;
        if (n >= record_count) n = record_count;
        break;
      default:
        break;
    }
  } while (LastKey != kKeyReturn);
  return n;
}

// The field editor; ESC ends it without a text when it `leaves`, and does
// nothing otherwise.
std::optional<std::string> Edit(int col, int row, int width, bool escape_leaves) {
  if (width > kEditorCapacity) width = kEditorCapacity;
  EditBuffer buffer;
  if (width > 0) WriteAt(col, row, std::string(static_cast<std::size_t>(width), '.'));
  int place = 1;
  const auto advance = [&] {
    if (place < width) ++place;
  };
  for (;;) {
    GotoXY(col + place - 1, row);
    const std::uint8_t key = ReadKey();
    if (key == kKeyReturn) break;
    if (key == kKeyEscape && escape_leaves) return std::nullopt;
    if (key == kKeyBackspace) {
      if (place > 1) --place;
      buffer.Delete(place);
      buffer.Insert('.', place);
      WriteAt(col, row, buffer.text());
    } else if (key == ' ') {
      buffer.Insert(' ', place);
      buffer.Delete(width + 1);
      WriteAt(col, row, buffer.text());
      advance();
    } else if (Accepted(key)) {
      buffer.Delete(place);
      buffer.Insert(static_cast<char>(key), place);
      WriteAt(col, row, buffer.text());
      advance();
    } else if (key == 0) {
      const std::uint8_t scan = ReadKey();
      if (scan == kLeft && place > 1) --place;
      if (scan == kRight) advance();
    }
  }
  return buffer.text();
}

}  // namespace

std::string EditField(int col, int row, int width) { return *Edit(col, row, width, false); }

std::optional<std::string> EditFieldOrEscape(int col, int row, int width) { return Edit(col, row, width, true); }

FileTest FileExists(std::string_view name) {
  RecordFile file(128);
  if (file.Open(name)) return FileTest::kExists;
  // A name that is there but cannot be opened is not usable either; creating
  // over it would empty somebody's file. Whether a new file could be made is
  // asked of the folder, without making one at the name.
  return !FileNameExists(name) && CanReplaceFile(name) ? FileTest::kNameUsable : FileTest::kNameUnusable;
}

std::int32_t PickRecordPosition(const RecordFile& file) { return PickFromZeroTo(file.Size()); }
