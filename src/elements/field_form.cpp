#include "elements/field_form.h"

#include "platform/keyboard.h"
#include "screen/colours.h"
#include "screen/kit.h"
#include "screen/state.h"

void RunFieldForm(int column, int first_row, std::span<std::string> texts, const std::function<void(int)>& edit) {
  const int last = static_cast<int>(texts.size()) - 1;
  int field = 0;
  const auto write_field = [&] { WriteAt(column, first_row + field, texts[static_cast<std::size_t>(field)]); };
  for (;;) {
    SetColours(Colours.ChoiceSelectedText, Colours.ChoiceSelectedBackground);
    write_field();
    ReadCommandKey();
    if (LastKey == kKeyEscape) return;
    if (LastKey == kUp || LastKey == kDown) {
      SetColours(Colours.ChoiceText, Colours.ChoiceBackground);
      write_field();
      if (LastKey == kUp && field > 0) --field;
      if (LastKey == kDown && field < last) ++field;
    } else if (LastKey == 'k') {
      edit(field);
    }
  }
}
