// SPDX-License-Identifier: GPL-3.0-or-later
// The test whether the printer can take a printout, and its report.
#pragma once

// "Searching for prepared printer " in its panel, then "printer ONLINE" or
// "no printer connected "; true when there is a printer. One attempt only.
bool PrinterReady();
// PrinterReady, then "output possible" or "output is not possible " and a
// wait for RETURN.
void ReportPrinterState();
