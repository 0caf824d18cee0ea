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

// PickComet, then the active file opened in `file`; false when no comet was
// chosen or the file cannot be opened, and the caller returns to its menu.
bool PickAndOpen(RecordFile& file);
