// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/title_frame.h"

#include <string>
#include <string_view>

#include "platform/text_screen.h"
#include "platform/version.h"
#include "screen/colours.h"
#include "screen/panel.h"

namespace {

constexpr std::string_view kMenuBar = " Database      Observations          Ephemerides         Tools          E X I T";

}  // namespace

void DrawTitleFrame() {
  OpenPanel(1, 1, 80, 5, Colours.TitleBackground);
  SetColours(Colours.ValueText, Colours.BoxBackground);
  WriteAt(27, 2, "       O R B I V E X        ");
  TextColor(Colours.TitleText);
  WriteAt(34, 4, "Version " + std::string(kProgramVersion));
  DrawMenuBar();
  DrawOptionsLine();
}

void DrawMenuBar() {
  OpenPanel(1, 6, 80, 6, Colours.BarBackground);
  TextColor(Colours.MenuBarText);
  Write(kMenuBar);
}

void DrawOptionsLine() {
  OpenPanel(1, 25, 80, 25, Colours.BarBackground);
  TextColor(Colours.BarText);
  WriteAt(10, 1, std::string(1, kArrowLeft) + " Select " + kArrowRight);
  WriteAt(40, 1, std::string(1, kArrowUp) + " Options " + kArrowDown);
  TextColor(Colours.KeyHintText);
  WriteAt(65, 1, " [RETURN] ");
  TextColor(Colours.MenuBarText);
}
