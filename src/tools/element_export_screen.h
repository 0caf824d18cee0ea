// SPDX-License-Identifier: GPL-3.0-or-later
// The Tools items that write the elements of comets chosen one by one into a
// text file for a planetarium program (layouts in tools/element_export.h).
// Each asks for the file's name (without ".txt"), then lets the user pick
// comets from the elements file until ESC, writing each one's line or lines
// as it is picked; an existing file is written anew or appended to.
#pragma once

void ExportForDance();
void ExportForGuide();
void ExportForEcu();
void ExportForSkymap();
