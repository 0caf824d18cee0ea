// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/field_form.h"

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"

void RunFieldForm(int column, int first_row, std::span<std::string> texts, FieldColours highlight, FieldColours plain,
                  const std::function<void(int)>& edit) {
  RunLeavableFieldForm(column, first_row, texts, highlight, plain, [&edit](int field) {
    edit(field);
    return true;
  });
}

bool RunLeavableFieldForm(int column, int first_row, std::span<std::string> texts, FieldColours highlight,
                          FieldColours plain, const std::function<bool(int)>& edit) {
  const int last = static_cast<int>(texts.size()) - 1;
  int field = 0;
  const auto write_field = [&](FieldColours colours) {
    SetColours(colours.text, colours.background);
    GotoXY(column, first_row + field);
    WriteGlyphs(texts[static_cast<std::size_t>(field)]);
  };
  for (;;) {
    write_field(highlight);
    ReadCommandKey();
    if (LastKey == kKeyEscape) return true;
    if (LastKey == kUp || LastKey == kDown) {
      write_field(plain);
      if (LastKey == kUp && field > 0) --field;
      if (LastKey == kDown && field < last) ++field;
    } else if (LastKey == 'k') {
      if (!edit(field)) return false;
    }
  }
}
