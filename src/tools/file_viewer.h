// SPDX-License-Identifier: GPL-3.0-or-later
// The Tools item " Fileviewer ": any text file of the data directory read on
// the screen, typically the ICQ lines, element exports and ephemerides that
// the program writes.
#pragma once

// ChooseFile, then ViewFile.
void FileViewer();

// The names that match FileFilter, ten at a time, with Tab to change the
// filter; then the name typed, which becomes ActiveFileName. At most 500
// names are listed, and the chooser says so when more match.
void ChooseFile();

// DataDirectory + ActiveFileName, 22 lines at a time, scrolled line by line,
// until ESC. At most 1000 lines of 80 characters are kept, and the viewer
// says so when the file has more lines.
void ViewFile();
