// SPDX-License-Identifier: GPL-3.0-or-later
// The paged list from which every function that works on a stored comet
// lets the user choose one from the active elements file.
#pragma once

// True when a comet was chosen with RETURN: SelectedComet names it and
// LastKey is RETURN. False when the user left with ESC (LastKey is ESC) or
// the file could not be opened (LastKey is left as it was). CurrentComet
// holds the last record shown, not the chosen one.
bool PickComet();

class RecordFile;

// PickComet, with the active file left open in `file` as the list read it:
// the comet chosen is the one the user saw there, whatever another program
// has done to the file since. False when no comet was chosen or the file
// cannot be opened, and the caller returns to its menu.
bool PickAndOpen(RecordFile& file);
