// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/prompts.h"

#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/sound.h"
#include "screen/colours.h"
#include "screen/panel.h"
#include "screen/state.h"

namespace {

constexpr int kBeepMilliseconds = 300;

}  // namespace

void Beep() {
  SoundBell();
  Delay(kBeepMilliseconds);
}

std::uint8_t ReadCommandKey() {
  LastKey = ReadKey();
  if (LastKey == 0 && KeyPressed()) LastKey = ReadKey();
  return LastKey;
}

void ReadWaitingKey() {
  if (KeyPressed()) LastKey = ReadKey();
}

void WaitForReturn(int x, int y) {
  do {
    WriteAt(x, y, "Please press [RETURN]");
  } while (ReadKey() != kKeyReturn);
}

std::uint8_t ReadAnswer(std::string_view answers) {
  for (;;) {
    const std::uint8_t key = UpCase(ReadKey());
    if (key == 0) {
      if (KeyPressed()) ReadKey();
      continue;
    }
    if (answers.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}

bool AskTakeOver(int x, int y) {
  HideCursor();
  SetColours(Colours.ChoiceText, Colours.ChoiceBackground);
  WriteAt(x, y, "Take over data ?");
  WriteAt(x + 20, y, "Yes        No ");
  return ChooseYesOrNo(x + 20, y, {Colours.ChoiceSelectedText, Colours.ChoiceSelectedBackground},
                       {Colours.ChoiceText, Colours.ChoiceBackground});
}

bool ChooseYesOrNo(int x, int y, FieldColours highlight, FieldColours plain) {
  bool yes = true;
  const auto write_answer = [&](FieldColours colours) {
    SetColours(colours.text, colours.background);
    if (yes) {
      WriteAt(x, y, "Yes ");
    } else {
      WriteAt(x + 10, y, " No ");
    }
  };
  do {
    write_answer(highlight);
    ReadCommandKey();
    if (LastKey == kLeft || LastKey == kRight) {
      write_answer(plain);
      yes = !yes;
    }
  } while (LastKey != kKeyReturn);
  return yes;
}
