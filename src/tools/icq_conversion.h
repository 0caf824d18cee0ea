// SPDX-License-Identifier: GPL-3.0-or-later
// The Tools function that writes a range of observations of the observation
// file as ICQ lines into a text file the user names.
#pragma once

// The first and the last observation of the range are chosen in the
// observation picker; the lines go into OutputDirectory + name + ".Icq",
// headed by the template line once per run.
void ConvertObservationsToIcq();
