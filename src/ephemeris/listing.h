// The positions of the last run on the screen, in a text file and on the
// printer. None of them computes a position.
#pragma once

// Row 1 has no predecessor in the run, so its motion and position angle are
// taken from rows 2 and 3; with only two positions from row 2, and with one
// alone there is no motion to show (both 0). Applying it again changes
// nothing.
void ApplyFirstRowMotionRule();

// " Watch Calculations ": the table a page of 21 rows at a time.
void ShowPositions();
// " Save Positions (TXT) ": the file dialog, then the table as a text file
// (a new one, or a further block appended to an existing one).
void SavePositionsText();
// " Print Positions ": the printer test, then the table as one printout.
void PrintPositions();
