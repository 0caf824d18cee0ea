// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/menus.h"

#include "elements/database.h"
#include "ephemeris/appulse.h"
#include "ephemeris/listing.h"
#include "ephemeris/run.h"
#include "observations/observations.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/configuration.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"
#include "shell/config_screen.h"
#include "shell/state.h"
#include "shell/title_frame.h"
#include "tools/element_export_screen.h"
#include "tools/file_viewer.h"
#include "tools/icq_conversion.h"
#include "tools/m0_screen.h"
#include "tools/measure_screen.h"

namespace {

void ChooseExit() {
  OpenPanel(1, 7, 80, 24, Colours.WorkAreaBackground);
  MenuIndex = kLeaveProgram;
  MenuChoice = kLeaveProgram;
}

constexpr MenuItem kDatabaseItems[] = {
    {" Input Elements ", InputElements},
    {" Verify Input ", VerifyInput},
    {" Short Information ", ShortInformation},
    {" Correct Data ", CorrectData},
    {" Move Datarecords ", MoveDatarecords},
    {" Delete Datarecords ", DeleteDatarecords},
    {" Seek Comets ", SeekComets},
    {" Copy Elements ", CopyElements},
};

constexpr MenuItem kObservationItems[] = {
    {" Input Observations ", InputObservation},        {" Verify Observations ", VerifyObservation},
    {" Correct Observations ", CorrectObservation},    {" Move Datarecords ", MoveObservationRecord},
    {" Delete Datarecords ", DeleteObservationRecord}, {" Create New File ", CreateObservationFile},
    {" Seek Observations ", SeekObservations},
};

constexpr MenuItem kEphemerisItems[] = {
    {" Calculate Ephemerides ",
     [] {
       ShowCursor();
       CalculateEphemeris();
     }},
    {" Watch Calculations ", ShowPositions},
    {" Print Positions ", PrintPositions},
    {" Save Positions (TXT) ", SavePositionsText},
    {" Find Appulses ", FindAppulses},
};

constexpr MenuItem kToolItems[] = {
    {" Convert Obs. (ICQ) ", ConvertObservationsToIcq},
    {" Convert to Dance ", ExportForDance},
    {" Convert to GUIDE ", ExportForGuide},
    {" Convert to ECU ", ExportForEcu},
    {" Convert to Skymap ", ExportForSkymap},
    {" Measure Images ", MeasureImages},
    {" Calculate M0 ", CalculateM0},
    {" Configure ", ConfigureScreen},
    {" Fileviewer ", FileViewer},
};

constexpr MenuItem kExitItems[] = {{" E X I T ", ChooseExit}};

struct MenuBehaviour {
  ActiveFile active_file;
  bool clears_panel, stays_open, remembers_highlight;
};

template <std::size_t N>
constexpr PullDown Menu(int x1, int y1, int x2, int y2, const MenuItem (&items)[N], MenuBehaviour behaviour) {
  return PullDown{x1,
                  y1,
                  x2,
                  y2,
                  items,
                  static_cast<int>(N),
                  behaviour.active_file,
                  behaviour.clears_panel,
                  behaviour.stays_open,
                  behaviour.remembers_highlight};
}

constexpr PullDown kPullDowns[kMenuCount] = {
    Menu(1, 7, 20, 16, kDatabaseItems, {ActiveFile::kElements, false, false, true}),
    Menu(15, 7, 36, 15, kObservationItems, {ActiveFile::kObservations, false, false, true}),
    Menu(37, 7, 59, 13, kEphemerisItems, {ActiveFile::kElements, true, true, true}),
    Menu(52, 7, 71, 17, kToolItems, {ActiveFile::kUnchanged, true, true, true}),
    Menu(70, 7, 80, 10, kExitItems, {ActiveFile::kUnchanged, true, false, false}),
};

void WriteItem(const PullDown& menu, int item) { WriteAt(1, item + 1, menu.items[item - 1].text); }

}  // namespace

const PullDown& PullDownMenu(int menu) { return kPullDowns[menu - 1]; }

void RunPullDown(int index) {
  const PullDown& menu = PullDownMenu(index);
  if (ScreenDirty) DrawTitleFrame();
  ScreenDirty = false;
  if (menu.active_file == ActiveFile::kElements) ActiveFileName = ElementsFileName;
  if (menu.active_file == ActiveFile::kObservations) ActiveFileName = ObservationsFileName;

  HideCursor();
  OpenPanel(1, 7, 80, 24, Colours.WorkAreaBackground);
  OpenPanel(menu.x1, menu.y1, menu.x2, menu.y2, Colours.ScreenBackground);
  TextColor(Colours.MenuItemText);
  for (int item = 1; item <= menu.item_count; ++item) WriteItem(menu, item);

  int item = RememberedHighlight[index];
  do {
    SetColours(Colours.SelectedText, Colours.SelectedBackground);
    WriteItem(menu, item);
    switch (ReadCommandKey()) {
      case kUp:
        SetColours(Colours.MenuItemText, Colours.MenuPanelBackground);
        WriteItem(menu, item);
        item = item == 1 ? menu.item_count : item - 1;
        break;
      case kDown:
        SetColours(Colours.MenuItemText, Colours.MenuPanelBackground);
        WriteItem(menu, item);
        item = item == menu.item_count ? 1 : item + 1;
        break;
      case kRight:
        MenuIndex = static_cast<std::int16_t>(index == kMenuCount ? 1 : index + 1);
        break;
      case kLeft:
        MenuIndex = static_cast<std::int16_t>(index == 1 ? kMenuCount : index - 1);
        break;
      default:
        break;
    }
  } while (LastKey != kKeyReturn && LastKey != kRight && LastKey != kLeft);

  if (menu.remembers_highlight) RememberedHighlight[index] = static_cast<std::int16_t>(item);
  if (LastKey != kKeyReturn) return;
  TextBackground(Colours.ScreenBackground);
  if (menu.clears_panel) ClrScr();
  MenuChoice = static_cast<std::int16_t>(item);
  menu.items[item - 1].function();
}
