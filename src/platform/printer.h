// SPDX-License-Identifier: GPL-3.0-or-later
// The printer port LPT1 is the system print spooler: text written to it
// collects into one printout, which EndPrintout hands to the spooler as a
// single job.
#pragma once

#include <string>
#include <string_view>

// Whether there is a printer to write to (a default destination); nothing
// is printed by asking.
bool PrinterAvailable();
// False when there is no printer to write to.
bool PrinterWrite(std::string_view text);
// Sends the printout collected so far, if any; false when the spooler refused it.
bool EndPrintout();

// A test double (the capturing printer) takes the place of the spooler while
// installed.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual bool Available() = 0;
  virtual bool Submit(const std::string& job) = 0;
};
void InstallPrinterPort(PrinterPort* port);  // nullptr: the system spooler
