// The paged list from which Verify, Correct, Move, Delete and the ICQ
// conversion let the user choose one record of the active observation file.
#pragma once

class RecordFile;

// True when an observation was chosen with RETURN: SelectedObservation and
// ChosenObservationPosition name it and LastKey is RETURN. False when the
// user left with ESC (LastKey is ESC, and IcqPickMode is cleared) or the file
// could not be opened (LastKey is left as it was).
bool PickObservation();

// PickObservation, then the active file opened in `file`; false when no
// observation was chosen or the file cannot be opened, and the caller
// returns to its menu.
bool PickAndOpenObservations(RecordFile& file);
