// SPDX-License-Identifier: GPL-3.0-or-later
// The paged list from which Verify, Correct, Move, Delete and the ICQ
// conversion let the user choose one record of the active observation file.
#pragma once

#include <optional>

class RecordFile;

// Which end of the range to convert the ICQ conversion asks for; the picker
// then says so on row 24.
enum class IcqPickStep { kFirst, kLast };

// True when an observation was chosen with RETURN: SelectedObservation names
// it and LastKey is RETURN. False when the user left with ESC (LastKey is
// ESC) or the file could not be opened (LastKey is left as it was).
bool PickObservation(std::optional<IcqPickStep> icq_pick_step = std::nullopt);

// PickObservation, with the active file left open in `file` as the list
// read it: the observation chosen is the one the user saw there, whatever
// another program has done to the file since. False when no observation was
// chosen or the file cannot be opened, and the caller returns to its menu.
bool PickAndOpenObservations(RecordFile& file);
