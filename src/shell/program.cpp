#include "shell/program.h"

#include <string>

#include "platform/dos.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "platform/version.h"
#include "screen/colours.h"
#include "screen/kit.h"
#include "screen/state.h"
#include "shell/config.h"
#include "shell/menus.h"
#include "shell/state.h"

namespace {

constexpr int kMenuTitleColumns[kMenuCount + 1] = {0, 1, 15, 37, 52, 72};

constexpr std::string_view kMenuBar = " Database      Observations          Ephemerides         Tools          E X I T";

void DrawMenuBar() {
  OpenPanel(1, 6, 80, 6, Colours.BarBackground);
  TextColor(Colours.MenuBarText);
  Write(kMenuBar);
}

}  // namespace

void StartUp() {
  RememberedHighlight.fill(1);
  ResetScreenColours();
  // The display mode is not known yet; without colours a full disk would be
  // reported black on black.
  ApplyScheme("C");
  FreeDiskBytes = QueryFreeDiskBytes(CurrentDirectory());
  CheckDiskFull(12, FreeDiskBytes);
  StartDirectory = CurrentDirectory();
  DataDirectory = StartDirectory;
  if (DataDirectory.empty() || DataDirectory.back() != '/') DataDirectory += '/';
  RemoveStaleScratchFiles(DataDirectory);
  FileFilter = "*.txt";
  OutputDirectory = DataDirectory;
  EphemerisReady = false;
  ScreenDirty = false;
  LoadObserverIdentity();
  LoadConfiguration();
  ApplyScheme(DisplayMode);
  Window(1, 1, kScreenColumns, kScreenRows);
  ClrScr();
  DrawTitleFrame();
}

void DrawTitleFrame() {
  OpenPanel(1, 1, 80, 5, Colours.TitleBackground);
  SetColours(Colours.ValueText, Colours.BoxBackground);
  WriteAt(27, 2, "       O R B I V E X        ");
  TextColor(Colours.TitleText);
  WriteAt(34, 4, "Version " + std::string(kProgramVersion));
  DrawMenuBar();
  DrawOptionsLine();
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

void MenuBarLoop() {
  MenuIndex = 1;
  while (MenuIndex != kLeaveProgram) {
    HideCursor();
    DrawMenuBar();
    GotoXY(kMenuTitleColumns[MenuIndex], 1);
    const int menu = MenuIndex;
    if (PullDownMenu(menu).stays_open) {
      do RunPullDown(menu);
      while (MenuIndex == menu);
    } else {
      RunPullDown(menu);
    }
  }
}

void EndProgram() {
  EraseFile(DataDirectory + "Temp.Dat");
  OpenPanel(1, 1, 80, 25, Colours.BlackBackground);
  ResetScreenColours();
  ShowCursor();
}
