// The panels, prompts and signals that every screen is built from.
// Positions are (column, row) inside the current window, counted from 1.
//
// The rest of the screen kit, shared by the Database, Observations,
// Ephemerides and Tools functions alike:
//   state.h          the interface state every screen shares
//   configuration.h  the configuration and observer identity in memory
//   input.h          the field editor, the file-name test, the position picker
//   number_input.h   typed numbers and their range checks
//   field_form.h     the key loop of the form screens
//   disk_space.h     the free-space estimates of every writing operation
//   record_list.h    the paged list the record pickers are made of
//   record_rewrite.h insert, move, copy and delete in any record file
//   result_file.h    the dialog around a file the user names for output
//   record_search.h  the search by name and designation into Temp.Dat
// The computation of an ephemeris without its screen, for every caller, is
// ephemeris/stepper.h.
#pragma once

#include <cstdint>
#include <string_view>

// PC characters the screens draw with.
inline constexpr char kVerticalBar = '\xB3';
inline constexpr char kTopRight = '\xBF';
inline constexpr char kBottomLeft = '\xC0';
inline constexpr char kHorizontalBar = '\xC4';
inline constexpr char kBottomRight = '\xD9';
inline constexpr char kTopLeft = '\xDA';
inline constexpr char kFullBlock = '\xDB';
inline constexpr char kMediumShade = '\xB1';
inline constexpr char kArrowUp = '\x18';
inline constexpr char kArrowDown = '\x19';
inline constexpr char kArrowRight = '\x1A';
inline constexpr char kArrowLeft = '\x1B';

// Key codes that the loops compare after the extended-key step; the plain
// capital letters act like the cursor keys wherever they are tested.
inline constexpr std::uint8_t kUp = 'H';
inline constexpr std::uint8_t kDown = 'P';
inline constexpr std::uint8_t kLeft = 'K';
inline constexpr std::uint8_t kRight = 'M';
inline constexpr std::uint8_t kPageUp = 'I';
inline constexpr std::uint8_t kPageDown = 'Q';

// A text colour with its background.
struct FieldColours {
  int text, background;
};

// Screen coordinates; sets the background and clears the new window.
void OpenPanel(int x1, int y1, int x2, int y2, int background);
void ResetScreenColours();
void HideCursor();
void ShowCursor();
void Beep();

void WriteAt(int x, int y, std::string_view text);
void SetColours(int text, int background);

// Reads a key into LastKey; the zero byte of an extended key is replaced by
// its scan code when that is waiting.
std::uint8_t ReadCommandKey();

void WaitForReturn(int x, int y);
// Waits for one of `answers` (capital letters, or ESC), whatever the case
// typed; cursor and function keys are none of them.
std::uint8_t ReadAnswer(std::string_view answers);
// "Take over data ?" with Yes and No; MenuChoice becomes 1 or 2.
void AskTakeOver(int x, int y);
// The answer to a Yes/No question whose "Yes        No " stands at (x,y):
// either cursor key toggles, RETURN confirms, every other key is ignored;
// MenuChoice becomes 1 or 2.
void ChooseYesOrNo(int x, int y, FieldColours highlight, FieldColours plain);
bool PrinterReady();
void ReportPrinterState();
void DrawVerticalLine(int x, int y, int count);
void DrawFrame(int x1, int y1, int x2, int y2);
void ShowProgress(int x1, int y1, int x2, int y2, int total, int done, int colour);
// The percentage that ShowProgress shows.
int ProgressPercent(int total, int done);
// Shows "   Disk full !! " when the estimate is no longer positive; true then,
// and the caller abandons its operation.
bool CheckDiskFull(int row, std::int32_t free_bytes);
// False, after saying so in one line ("Error in filename " and the name),
// when the file at `path` (existing or to be made) cannot be written beside
// and put in its place: a write-protected file or folder. Asked before a
// dialog, so that nothing the user types is lost to it.
bool RequireWritable(std::string_view path);
// That one line alone, for a file that cannot be written.
void ReportReadOnly(std::string_view path);
// After a write that failed midway (a full disk): the file is as it was.
void ReportWriteFailure();
// False, after saying so, when no ephemeris has been calculated in this run.
bool RequireEphemeris();
