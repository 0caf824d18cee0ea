// SPDX-License-Identifier: GPL-3.0-or-later
// The functions of the Database menu. Each is a full-screen dialog on the
// active elements file (DataDirectory + ActiveFileName + ".dat") that returns
// to the menu when the user is done or leaves with ESC.
#pragma once

// A new comet typed field by field and inserted at a chosen position.
void InputElements();
// Every field of a stored comet.
void VerifyInput();
// Name, period, the year of the next return and the remarks.
void ShortInformation();
// The stored fields corrected and written back in place.
void CorrectData();
void MoveDatarecords();
// Never the last record of a file.
void DeleteDatarecords();
// Comets found by name or designation, collected in a new elements file.
void SeekComets();
// A duplicate of a comet inserted at another position.
void CopyElements();
