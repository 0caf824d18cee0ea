// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program.h"

#include <string>

#include "platform/dos.h"
#include "platform/file_lock.h"
#include "platform/scratch_files.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/disk_space.h"
#include "screen/panel.h"
#include "screen/state.h"
#include "shell/config.h"
#include "shell/menus.h"
#include "shell/state.h"
#include "shell/title_frame.h"

namespace {

constexpr int kMenuTitleColumns[kMenuCount + 1] = {0, 1, 15, 37, 52, 72};

}  // namespace

void StartUp() {
  RememberedHighlight.fill(1);
  ResetScreenColours();
  // The display mode is not known yet; without colours a full disk would be
  // reported black on black.
  ApplyScheme("C");
  MeasureFreeDiskBytes(CurrentDirectory());
  StartDirectory = CurrentDirectory();
  DataDirectory = StartDirectory;
  if (DataDirectory.empty() || DataDirectory.back() != '/') DataDirectory += '/';
  RemoveStaleScratchFiles(DataDirectory);
  FileFilter = "*.txt";
  OutputDirectory = DataDirectory;
  ScreenDirty = false;
  LoadObserverIdentity();
  LoadConfiguration();
  ApplyScheme(DisplayMode);
  Window(1, 1, kScreenColumns, kScreenRows);
  ClrScr();
  DrawTitleFrame();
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
  // Another program that is at work on Temp.Dat keeps it, and erases it
  // itself when it ends.
  FileLock temp;
  if (temp.Take(DataDirectory + "Temp.Dat", 0, Replace::kWhateverIsThere) == LockOutcome::kTaken)
    EraseFile(DataDirectory + "Temp.Dat");
  OpenPanel(1, 1, 80, 25, Colours.BlackBackground);
  ResetScreenColours();
  ShowCursor();
}
