// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/file_viewer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/sound.h"
#include "platform/text_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/input.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/state.h"

namespace {

// --- Chooser ----------------------------------------------------------------

constexpr int kNameWidth = 12;
constexpr std::size_t kMaxNames = 500;
constexpr int kListRows = 10;
// The list panel from column 5 to its right edge.
constexpr std::size_t kListRoom = 14;
constexpr int kNameRow = 3;
constexpr int kFilterRow = 11;
constexpr int kBoxColumn = 15;

void OpenChooserPanel() { Window(10, 8, 75, 24); }

void DrawChooser() {
  OpenPanel(1, 7, 80, 24, Colours.WorkAreaBackground);
  OpenPanel(10, 8, 75, 24, Colours.ScreenBackground);
  ShowCursor();
  const std::string box(kNameWidth, ' ');
  SetColours(Colours.ChooserText, Colours.ScreenBackground);
  WriteAt(10, 2, "Please input the complete filename (max. 12 figures)");
  WriteAt(15, 5, "[RETURN] = Exit   ");
  WriteAt(15, 9, "File filter ");
  WriteAt(12, 13, "(*.vds; *.txt; *.icq ... )");
  TextBackground(Colours.FieldBackground);
  WriteAt(20, 16, std::string(1, kArrowUp) + kArrowDown + "  PgDn/PgUp  Tab = Choose   RETURN = Exit ");
  TextBackground(Colours.ChooserColour);
  WriteAt(kBoxColumn, kNameRow, box);
  WriteAt(kBoxColumn, kFilterRow, box);
}

// The names matching the filter, each padded to 12 and a short list filled
// up to ten with blank entries; none at all when nothing matches.
struct NameList {
  std::vector<std::string> names;
  bool cut;  // more names matched than the list keeps
  int top;   // the entry on the list's top row
};

NameList BuildList() {
  std::vector<std::string> found = FindFiles(DataDirectory, FileFilter);
  NameList list{{}, found.size() > kMaxNames, 0};
  if (list.cut) found.resize(kMaxNames);
  for (const std::string& name : found) list.names.push_back(PadRight(name, kNameWidth));
  if (!list.names.empty() && list.names.size() < kListRows) list.names.resize(kListRows, std::string(kNameWidth, ' '));
  return list;
}

void ShowList(const NameList& list) {
  OpenPanel(55, 10, 72, 21, Colours.TitleBackground);
  TextColor(Colours.ChooserText);
  if (list.names.empty()) {
    WriteAt(5, 6, " No files ");
  } else {
    for (int row = 0; row < kListRows; ++row) {
      WriteAt(5, row + 2, std::string(13, ' '));
      // A name longer than the old twelve characters is cut where the panel
      // ends, so that it cannot run into the next row.
      WriteAt(5, row + 2, list.names[static_cast<std::size_t>(list.top + row)].substr(0, kListRoom));
    }
  }
  OpenChooserPanel();
  SetColours(Colours.ChooserText, Colours.ScreenBackground);
  const std::string note = "Only the first 500 matching names are listed";
  WriteAt(2, 7, list.cut ? note : std::string(note.size(), ' '));
}

// The filter typed in its box; an empty entry lists every file.
void AskFilter() {
  SetColours(Colours.ChooserSelectedText, Colours.ChooserColour);
  const std::string filter = EditField(kBoxColumn, kFilterRow, kNameWidth);
  FileFilter = filter.empty() ? std::string("*.*") : filter;
}

// --- Viewer -----------------------------------------------------------------

constexpr std::size_t kMaxLines = 1000;
constexpr std::size_t kLineWidth = 80;
constexpr int kViewRows = 22;

struct ViewedText {
  std::vector<std::string> lines;
  bool cut;  // the file has more lines than are kept
};

ViewedText ReadViewedText(TextFile& file) {
  ViewedText text{{}, false};
  std::string line;
  while (file.ReadLine(line)) {
    if (text.lines.size() == kMaxLines) {
      text.cut = true;
      break;
    }
    text.lines.push_back(line.empty() ? std::string(kLineWidth, ' ') : line.substr(0, kLineWidth));
  }
  return text;
}

void DrawViewer(bool cut) {
  HideCursor();
  OpenPanel(1, 1, 80, 1, Colours.BarBackground);
  TextColor(Colours.BarText);
  WriteAt(28, 1, std::string("    ") + " Fileviewer " + "    ");
  OpenPanel(1, 25, 80, 25, Colours.BarBackground);
  WriteAt(1, 1, std::string("    ") + kArrowUp + " Scroll " + kArrowDown);
  if (cut) WriteAt(20, 1, "Only the first 1000 lines are shown");
  WriteAt(60, 1, "    [ESC] = Exit ");
  OpenPanel(1, 2, 80, 24, Colours.WorkAreaBackground);
  TextColor(Colours.ValueText);
}

// The lines from `top` on the text area's 22 rows, each filled with blanks
// to the full width so that nothing of the previous view remains.
void ShowLines(const std::vector<std::string>& lines, std::size_t top) {
  const std::size_t shown = std::min<std::size_t>(kViewRows, lines.size() - top);
  // Any file can be viewed: its control bytes are shown, not obeyed.
  for (std::size_t row = 0; row < shown; ++row) {
    GotoXY(1, static_cast<int>(row) + 1);
    WriteGlyphs(PadRight(lines[top + row], kLineWidth));
  }
}

}  // namespace

void ChooseFile() {
  DrawChooser();
  NameList list = BuildList();
  ShowList(list);
  for (;;) {
    const int last_top = std::max(static_cast<int>(list.names.size()) - kListRows, 0);
    switch (ReadCommandKey()) {
      case kDown:
        list.top = std::min(list.top + 1, last_top);
        break;
      case kUp:
        list.top = std::max(list.top - 1, 0);
        break;
      case kPageDown:
        list.top = std::min(list.top + kListRows, last_top);
        break;
      case kPageUp:
        list.top = std::max(list.top - kListRows, 0);
        break;
      case kKeyTab:
        AskFilter();
        list = BuildList();
        break;
      case kKeyReturn: {
        SetColours(Colours.ChooserSelectedText, Colours.ChooserColour);
        WriteAt(kBoxColumn, kNameRow, std::string(kNameWidth, ' '));
        ActiveFileName = EditField(kBoxColumn, kNameRow, kNameWidth);
        return;
      }
      default:
        continue;
    }
    ShowList(list);
  }
}

void ViewFile() {
  TextFile file;
  if (!file.OpenRead(DataDirectory + ActiveFileName.str())) {
    OpenPanel(24, 12, 50, 12, Colours.ScreenBackground);
    Beep();
    TextColor(Colours.ValueText);
    Write("File not found    ");
    Delay(1000);
    return;
  }
  const ViewedText text = ReadViewedText(file);
  file.Close();

  DrawViewer(text.cut);
  std::size_t top = 0;
  ShowLines(text.lines, top);
  while (ReadCommandKey() != kKeyEscape) {
    const std::size_t before = top;
    if (LastKey == kDown && top + kViewRows < text.lines.size()) ++top;
    if (LastKey == kUp && top > 0) --top;
    if (top != before) ShowLines(text.lines, top);
  }
}

void FileViewer() {
  ScreenDirty = true;
  ChooseFile();
  ViewFile();
}
