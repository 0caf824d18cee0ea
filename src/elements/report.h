// SPDX-License-Identifier: GPL-3.0-or-later
// The stored elements of a comet as the report screens show them.
#pragma once

#include "elements/comet_record.h"

// The report and the ephemeris's take-over screen differ in the decimals of
// the orbital elements, in whether the epoch has a row, and in the colour
// of the values below the name.
struct ElementsReportLayout {
  int element_decimals;
  bool epoch_row;
  int value_colour;
};

// The title at (20,1), then one labelled row per field from row 3 down, in
// the window the caller opened.
void WriteElementsReport(const CometRecord& comet, const ElementsReportLayout& layout);
