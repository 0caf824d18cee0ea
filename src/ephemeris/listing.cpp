// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/listing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "astro/numeric.h"
#include "ephemeris/state.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/printer.h"
#include "platform/text_replacement.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/configuration.h"
#include "screen/disk_space.h"
#include "screen/field_form.h"
#include "screen/file_notices.h"
#include "screen/input.h"
#include "screen/panel.h"
#include "screen/printer_check.h"
#include "screen/prompts.h"
#include "screen/result_file.h"
#include "screen/state.h"

namespace {

// --- Pieces of a row --------------------------------------------------------

// A whole number with a blank in front when it has one character.
std::string P2(int n) { return FormatInt(n, 2); }

// The real as Str(x:width:decimals) shows it, of which only the first `n`
// characters remain.
std::string Cut(double x, int width, int decimals, std::size_t n) {
  return FormatReal(x, width, decimals).substr(0, n);
}

// 0 to 999.9 right-aligned in five characters, one decimal cut, not rounded.
std::string Angle5(double x) {
  std::string text = Cut(x, 6, 5, 5);
  if (x < 100) text = (" " + text).substr(0, 5);
  if (x < 10) text = (" " + text).substr(0, 5);
  return text;
}

std::string DatePiece(const EphemerisRow& row) {
  return std::to_string(row.row_year) + "." + P2(row.row_month) + "." + P2(row.row_day);
}

std::string RaPiece(const EphemerisRow& row) {
  return P2(row.ra_hours) + "." + P2(row.ra_minutes) + "." + P2(row.ra_seconds);
}

// Minutes and seconds with their own sign; the degrees as `degrees` shows them.
std::string DecPiece(std::string degrees, const EphemerisRow& row) {
  return degrees + "." + P2(row.dec_minutes) + "." + P2(row.dec_seconds);
}

std::string TitleLine() {
  return "                   Ephemeride of comet : " + std::string("   ") + ephemeris_comet_title.str();
}

const std::string kBlankLine(80, ' ');
constexpr std::string_view kFileHeader =
    "Date         Time   R.A. (2000) Decli.   Earth  Sun    Mag  Moon  Alti. Veloc\"/h  Pos";
constexpr std::size_t kPrinterWidth = 80;

// --- The three layouts ------------------------------------------------------

void WriteScreenRow(int y, const EphemerisRow& row) {
  WriteAt(1, y, FormatInt(row.row_year, 4) + "." + P2(row.row_month) + "." + P2(row.row_day));
  WriteAt(13, y, FormatReal(row.time_hours, 2, 0) + ":" + FormatReal(row.time_minutes, 2, 0));
  WriteAt(20, y, RaPiece(row));
  WriteAt(32, y, DecPiece(P2(row.dec_degrees), row));
  WriteAt(44, y, FormatReal(row.earth_distance, 2, 2));
  WriteAt(53, y, FormatReal(row.sun_distance, 2, 2));
  WriteAt(60, y, FormatReal(row.magnitude, 2, 1));
  WriteAt(67, y, FormatReal(row.moon_percent, 3, 0) + (row.moon_up == 1 ? "*" : ""));
  WriteAt(75, y, FormatReal(row.altitude, 3, 1));
  WriteLn();
}

}  // namespace

std::string EphemerisTextLine(const EphemerisRow& row) {
  // Between -1 and 0 degrees the sign is carried by the minutes or the
  // seconds, which the file shows unsigned.
  const bool just_below_equator = row.dec_degrees == 0 && (row.dec_minutes < 0 || row.dec_seconds < 0);
  const std::string dec = (just_below_equator ? std::string(" -0") : FormatInt(row.dec_degrees, 3)) + "." +
                          P2(std::abs(row.dec_minutes)) + "." + P2(std::abs(row.dec_seconds));
  return DatePiece(row) + "  " + Cut(row.time_hours, 2, 0, 2) + ":" + Cut(row.time_minutes, 2, 0, 2) + "  " +
         RaPiece(row) + "  " + dec + "   " + Cut(row.earth_distance, 6, 4, 4) + "   " + Cut(row.sun_distance, 6, 4, 4) +
         "  " + Cut(row.magnitude, 4, 1, 4) + "  " + FormatReal(row.moon_percent, 3, 0) +
         (row.moon_up == 1 ? "*" : " ") + "  " + Cut(row.altitude, 5, 1, 5) + "   " + Angle5(row.apparent_motion) +
         "   " + Angle5(row.position_angle);
}

namespace {

std::string TimeOfCalculationLine(const EphemerisRequest& request) {
  // The twilight limits are where the Sun's centre stands that far below
  // the horizon; the times of the other modes have nothing to do with it.
  if (request.mode_u) return "Time of calculation : 0 h UT";
  if (request.mode_t)
    return "Time of calculation : " + Cut(std::trunc(request.request_time), 2, 0, 2) + ":" +
           Cut(astro::Frac(request.request_time) * 60, 2, 0, 2) + " UT";
  return "Sun is " + DepthText(request.twilight_depth) + " degrees below horizon";
}

}  // namespace

std::vector<std::string> EphemerisTextHeading(const EphemerisRequest& request) {
  std::vector<std::string> heading = {
      TitleLine(), kBlankLine,
      "Observatory:  Latitude : " + FormatReal(Latitude, 7, 2) + "   " + "Longitude : " + FormatReal(Longitude, 6, 2),
      TimeOfCalculationLine(request)};
  if (!ephemeris_age_note.empty()) heading.push_back(ephemeris_age_note);
  heading.insert(heading.end(), {kBlankLine, std::string(kFileHeader), kBlankLine});
  return heading;
}

namespace {

std::string PrinterRow(const EphemerisRow& row) {
  return DatePiece(row) + "   " + RaPiece(row) + "     " + DecPiece(std::to_string(row.dec_degrees), row) + "      " +
         Cut(row.earth_distance, 6, 4, 4) + "     " + Cut(row.sun_distance, 6, 4, 4) + "     " +
         Cut(row.magnitude, 4, 1, 4) + "    " + Cut(row.apparent_motion, 6, 5, 5) + "    " +
         Cut(row.position_angle, 6, 5, 5);
}

void WriteTextFile(TextReplacement& file) {
  for (const std::string& line : EphemerisTextHeading(CurrentRequest)) file.WriteLine(line);
  for (int index = 1; index <= PositionCount; ++index) file.WriteLine(EphemerisTextLine(TableRow(index)));
}

// Every function of the listing starts on the empty work area; false when
// there is nothing to list.
bool OpenListing() {
  ScreenDirty = true;
  OpenPanel(1, 7, 80, 24, Colours.WorkAreaBackground);
  return RequireEphemeris();
}

// --- Listing ----------------------------------------------------------------

constexpr int kPageRows = 21;

// Rows first..last from the top of the cleared list window; the end note
// below them when `end` is set. Returns the last row shown.
int ShowPage(int first, int last, bool end) {
  ClrScr();
  for (int index = first; index <= last; ++index) WriteScreenRow(index - first + 1, TableRow(index));
  if (end) {
    TextColor(Colours.WarningText + 128);
    WriteAt(1, last - first + 2, "No additional positions calculated ");
    TextColor(Colours.ValueText);
  }
  return last;
}

// --- File dialog ------------------------------------------------------------

constexpr int kFieldColumn = 15;
constexpr int kNameRow = 4;
constexpr int kDirectoryRow = 5;
constexpr std::size_t kNameWidth = kResultNameWidth;
constexpr std::size_t kDirectoryWidth = 40;
// What the dialog's panel shows of a field from its column on.
constexpr std::size_t kFieldRoom = kDialogRight - kDialogLeft + 1 - kFieldColumn + 1;

class SaveDialog {
 public:
  // False when the user left without a name.
  bool Run();
  const std::string& name() const { return name_; }

 private:
  void EditName();
  void EditDirectory();
  // The fields show their texts over the whole width, so that a text that
  // lost its blanks leaves nothing of the longer one behind; a long path is
  // shown as far as the panel reaches.
  void Show() { shown_ = {PadRight(name_, kNameWidth), PadRight(directory_, kDirectoryWidth).substr(0, kFieldRoom)}; }

  std::string name_;
  std::string directory_ = StartDirectory;
  // The field and the current directory as they were when the dialog opened.
  const std::string opening_directory_ = StartDirectory;
  const std::string saved_directory_ = CurrentDirectory();
  std::array<std::string, 2> shown_;
};

void SaveDialog::EditName() { name_ = WithoutBlanks(EditField(kFieldColumn, kNameRow, static_cast<int>(kNameWidth))); }

void SaveDialog::EditDirectory() {
  const std::string typed = EditField(kFieldColumn, kDirectoryRow, static_cast<int>(kDirectoryWidth));
  if (typed.empty()) {
    directory_ = saved_directory_;
  } else {
    const bool found = ChangeDirectory(typed);
    // The data files are opened through relative names as well, so the
    // program goes back at once, found or not.
    if (!ChangeDirectory(saved_directory_)) ChangeDirectory(DataDirectory);
    if (found) {
      StartDirectory = typed;
      directory_ = typed;
    } else {
      SetColours(Colours.ValueText, Colours.ScreenBackground);
      WriteAt(kFieldColumn, 7, "Directory not found, wrong directory ");
      Beep();
      WaitForReturn(kFieldColumn, 8);
      for (int row : {7, 8}) {
        GotoXY(1, row);
        ClrEol();
      }
      directory_ = opening_directory_;
    }
  }
  directory_ = WithoutBlanks(directory_);
}

bool SaveDialog::Run() {
  OpenPanel(kDialogLeft, kDialogTop, kDialogRight, kDialogBottom, Colours.ScreenBackground);
  ShowCursor();
  TextColor(Colours.ValueText);
  WriteAt(10, 2, "Please write name of file (without .\?\?\?) : ");
  WriteAt(1, 14, std::string(" Select ") + " =  " + kArrowUp + " " + kArrowDown);
  WriteAt(17, 14, " [ESC] =  Save / Exit      k = correction ");
  WriteAt(3, kNameRow, "File name : ");
  WriteAt(3, kDirectoryRow, "Directory : ");
  Show();
  WriteAt(kFieldColumn, kDirectoryRow, shown_[1]);
  RunFieldForm(kFieldColumn, kNameRow, shown_, {Colours.FieldSelectedText, Colours.SelectedBackground},
               {Colours.ValueText, Colours.FieldBackground}, [this](int field) {
                 field == 0 ? EditName() : EditDirectory();
                 Show();
               });
  OutputDirectory = directory_.ends_with('/') ? directory_ : directory_ + "/";
  return !name_.empty();
}

}  // namespace

bool RequireEphemeris() {
  if (EphemerisReady) return true;
  OpenPanel(15, 15, 60, 17, Colours.BarBackground);
  TextColor(Colours.BarText);
  WriteAt(10, 1, "No ephemeride calculated  !  ");
  WaitForReturn(10, 2);
  return false;
}

void ShowPositions() {
  if (!OpenListing()) return;
  OpenPanel(1, 1, 80, 2, Colours.BoxBackground);
  TextColor(Colours.ValueText);
  WriteAt(1, 1, "Comet : " + std::string("   "));
  WriteGlyphs(ephemeris_comet_title.view());
  WriteAt(70, 1, "2000.0");
  WriteAt(1, 2, "Date        Time   R.A. (2000.0) Decli.   Earth     Sun    Mag   Moon  Altitude");
  OpenPanel(1, 25, 80, 25, Colours.BoxBackground);
  WriteAt(1, 1, "           [ESC] = Exit                      Next    = PgDn/PgUp ");
  OpenPanel(1, 3, 80, 24, Colours.ScreenBackground);
  TextColor(Colours.ValueText);

  const int count = PositionCount;
  int last = ShowPage(1, std::min(kPageRows, count), false);
  while (ReadCommandKey() != kKeyEscape) {
    if (LastKey == kPageDown) {
      if (count <= kPageRows) {
        last = ShowPage(1, count, true);
      } else if (last + kPageRows >= count) {
        last = ShowPage(count - (kPageRows - 1), count, true);
      } else {
        last = ShowPage(last + 1, last + kPageRows, false);
      }
    } else if (LastKey == kPageUp) {
      const int before = std::max(last - 2 * kPageRows, 0);
      last = ShowPage(before + 1, std::min(before + kPageRows, count), false);
    }
  }
}

void SavePositionsText() {
  if (!OpenListing()) return;
  SaveDialog dialog;
  if (!dialog.Run()) return;

  const std::string path = OutputDirectory + dialog.name() + ".Txt";
  const ResultFileAction action = ChooseResultFile(path);
  if (action == ResultFileAction::kLeave) return;
  if (action == ResultFileAction::kUnusable) {
    ShowFileNameError(15, 6, 1000);
    return;
  }
  // The estimate may ask for RETURN, which no one waits for under the lock.
  if (!ReserveDiskSpace(kEphemerisTextEstimate)) return;
  // The file is written beside its name and put in its place when complete,
  // so a full disk leaves the old one as it was.
  WriteUnderLock(path, [&] {
    TextReplacement file;
    if (!file.Start(path, action == ResultFileAction::kAppend ? TextStart::kAfterOldContent : TextStart::kEmpty))
      return false;
    WriteTextFile(file);
    return file.Commit();
  });
}

void PrintPositions() {
  if (!OpenListing()) return;
  ReportPrinterState();
  if (!PrinterReady()) return;
  OpenPanel(15, 15, 60, 19, Colours.BoxBackground);
  TextColor(Colours.ValueText);
  WriteAt(10, 2, "  P R I N T E R  ready ?? ");
  do {
    WriteAt(2, 4, "[RETURN] = Print     or     [ESC] = Exit    ");
    ReadCommandKey();
  } while (LastKey != kKeyReturn && LastKey != kKeyEscape);
  if (LastKey == kKeyEscape) return;

  ShowCursor();
  OpenPanel(1, 1, 80, 25, Colours.ScreenBackground);
  TextColor(Colours.LabelText);
  const auto print_line = [](std::string_view line) { PrinterWrite(std::string(line) + "\r\n"); };
  print_line(TitleLine());
  print_line(kBlankLine);
  print_line(kBlankLine);
  print_line(kFileHeader.substr(0, kPrinterWidth));
  print_line(kBlankLine);
  for (int index = 1; index <= PositionCount; ++index) print_line(PrinterRow(TableRow(index)));
  if (!EndPrintout()) {
    // The spooler refused the job: the user must not take it for printed.
    OpenPanel(15, 15, 60, 17, Colours.BarBackground);
    TextColor(Colours.BarText);
    WriteAt(10, 1, "output is not possible ");
    WaitForReturn(10, 2);
  }
}
