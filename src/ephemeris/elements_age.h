// SPDX-License-Identifier: GPL-3.0-or-later
// The age of a comet's elements: osculating elements serve for months around
// their epoch, but years away the planets have moved the comet by degrees.
// A comet moved under the planets from that epoch holds for any date; one
// on the orbit of its elements alone (two-body motion, as asked for or
// beyond the planets' table) is said once when a computation uses it more
// than a year from the epoch.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "astro/calendar.h"

// The epoch of osculation of a record, as its epoch text names it.
struct ElementsEpoch {
  std::string text;  // as stored, without its padding (code page 437)
  double mjd;        // 0 h of that date
};

// The epoch when the text reads as a date the calendar has: as orbivex-import
// writes it (2026-11-12), with blanks, points or slashes between year, month
// and day (1997 03 13, 1997.3.13, 1997/03/13), day first (13.03.1997), or
// as the Minor Planet Center packs it (19970313). Nothing for any other text,
// a year alone among them: such elements are used without a note.
std::optional<ElementsEpoch> ReadElementsEpoch(std::string_view epoch_text);

// More than a year (365.25 days) between the epoch and `mjd`.
bool FarFromEpoch(const ElementsEpoch& epoch, double mjd);

// "Elements of epoch 2026-11-12, over a year from 1997. 1. 1: positions
// uncertain", for the date first computed so far from the epoch; at most 78
// characters, so that it fits a line of the screen.
std::string ElementsAgeNote(const ElementsEpoch& epoch, const CalendarDate& date);

// The note said once in a series of dates: the first date far from the
// epoch gives it, every other date nothing.
struct ElementsAgeWatch {
  std::optional<ElementsEpoch> epoch;
  std::string said;  // the note once given
};
std::optional<std::string> NoteOnce(ElementsAgeWatch& watch, double mjd);

// A date as the run screen and the ephemeris file show it: "1997. 3. 1".
std::string ScreenDate(const CalendarDate& date);
