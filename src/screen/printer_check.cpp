// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/printer_check.h"

#include "platform/printer.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"

bool PrinterReady() {
  ScreenDirty = true;
  OpenPanel(10, 10, 70, 15, Colours.ScreenBackground);
  WriteAt(5, 1, "Searching for prepared printer ");
  WriteAt(5, 2, "If no message appears, please put printer ONLINE ");
  // The old test wrote a blank to the port; asking the spooler prints nothing,
  // so an abandoned printout leaves nothing behind for the next one.
  const bool ready = PrinterAvailable();
  WriteLn();
  WriteAt(5, 4, ready ? "printer ONLINE" : "no printer connected ");
  return ready;
}

void ReportPrinterState() {
  ScreenDirty = true;
  TextColor(Colours.ValueText);
  const bool ready = PrinterReady();
  WriteAt(5, 5, ready ? "output possible" : "output is not possible ");
  WaitForReturn(5, 6);
}
