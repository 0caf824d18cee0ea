// SPDX-License-Identifier: GPL-3.0-or-later
// An observation read from a line of the 80-column report layout of the
// International Comet Quarterly (ICQ), as tools/icq.h writes it.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "observations/observation_record.h"

// Why a line is no observation; `implausible` when its year or magnitude
// is one that no observation has, which a damaged archive gives.
struct IcqLineSkipped {
  std::string reason;
  bool implausible = false;
};

// The observation of an ICQ line, stored as the input form stores its
// fields, or why the line is none. A line of 130 or more columns (the CCD
// extension) is read for its first 80, a shorter one is taken as filled
// with blanks to 80. The comet's name is its designation, in the record's
// own form: "C/1995 O1", "P/2010 H2", "12P", "73P-C". The year must lie in
// 1000 to 2999 and the magnitude in -15 to 30. The columns that no field
// holds or places (see icq_columns.h) stand in the last remark line as
//   ICQ 23[00] 26[&] 55[s] 58[&] 64[m] 69-75[ICQ 22*]
// with those that are blank left out, which IcqLine puts back while the
// line keeps that form; an observation that needs none gets no such line.
std::variant<ObservationRecord, IcqLineSkipped> ObservationFromIcqLine(std::string_view line);
