// SPDX-License-Identifier: GPL-3.0-or-later
// The functions of the Observations menu. Each is a full-screen dialog on the
// active observation file (DataDirectory + ActiveFileName + ".dat") that
// returns to the menu when the user is done or leaves with ESC.
#pragma once

// A new observation typed in the ICQ field set, stored as the newest record.
void InputObservation();
// Every field of a stored observation, on two screens.
void VerifyObservation();
// The stored fields corrected and written back in place.
void CorrectObservation();
void MoveObservationRecord();
// Never the last record of a file.
void DeleteObservationRecord();
// A new observation file, begun with a placeholder record.
void CreateObservationFile();
// Observations found by comet name or designation, collected in another file.
void SeekObservations();
