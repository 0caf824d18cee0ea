#include "screen/kit.h"

#include <string>

#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/printer.h"
#include "platform/record_file.h"
#include "platform/sound.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/state.h"

namespace {

constexpr int kBeepMilliseconds = 300;
constexpr int kProgressCells = 37;

}  // namespace

void OpenPanel(int x1, int y1, int x2, int y2, int background) {
  Window(x1, y1, x2, y2);
  TextBackground(background);
  ClrScr();
}

void ResetScreenColours() {
  TextBackground(0);
  TextColor(7);
  ClrScr();
}

void HideCursor() { SetCursorVisible(false); }
void ShowCursor() { SetCursorVisible(true); }

void Beep() {
  SoundBell();
  Delay(kBeepMilliseconds);
}

void WriteAt(int x, int y, std::string_view text) {
  GotoXY(x, y);
  Write(text);
}

void SetColours(int text, int background) {
  TextColor(text);
  TextBackground(background);
}

std::uint8_t ReadCommandKey() {
  LastKey = ReadKey();
  if (LastKey == 0 && KeyPressed()) LastKey = ReadKey();
  return LastKey;
}

void WaitForReturn(int x, int y) {
  do {
    WriteAt(x, y, "Please press [RETURN]");
  } while (ReadKey() != kKeyReturn);
}

std::uint8_t ReadAnswer(std::string_view answers) {
  for (;;) {
    const std::uint8_t key = UpCase(ReadKey());
    if (key == 0) {
      if (KeyPressed()) ReadKey();
      continue;
    }
    if (answers.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}

void AskTakeOver(int x, int y) {
  HideCursor();
  SetColours(Colours.ChoiceText, Colours.ChoiceBackground);
  WriteAt(x, y, "Take over data ?");
  WriteAt(x + 20, y, "Yes        No ");
  ChooseYesOrNo(x + 20, y, {Colours.ChoiceSelectedText, Colours.ChoiceSelectedBackground},
                {Colours.ChoiceText, Colours.ChoiceBackground});
}

void ChooseYesOrNo(int x, int y, FieldColours highlight, FieldColours plain) {
  bool yes = true;
  const auto write_answer = [&](FieldColours colours) {
    SetColours(colours.text, colours.background);
    if (yes) {
      WriteAt(x, y, "Yes ");
    } else {
      WriteAt(x + 10, y, " No ");
    }
  };
  do {
    write_answer(highlight);
    ReadCommandKey();
    if (LastKey == kLeft || LastKey == kRight) {
      write_answer(plain);
      yes = !yes;
    }
  } while (LastKey != kKeyReturn);
  MenuChoice = yes ? 1 : 2;
}

bool PrinterReady() {
  ScreenDirty = true;
  OpenPanel(10, 10, 70, 15, Colours.ScreenBackground);
  WriteAt(5, 1, "Searching for prepared printer ");
  WriteAt(5, 2, "If no message appears, please put printer ONLINE ");
  // The old test wrote a blank to the port; asking the spooler prints nothing,
  // so an abandoned printout leaves nothing behind for the next one.
  const bool ready = PrinterAvailable();
  WriteLn();
  WriteAt(5, 4, ready ? "printer ONLINE" : "no printer connected ");
  return ready;
}

void ReportPrinterState() {
  ScreenDirty = true;
  TextColor(Colours.ValueText);
  const bool ready = PrinterReady();
  WriteAt(5, 5, ready ? "output possible" : "output is not possible ");
  WaitForReturn(5, 6);
}

void DrawVerticalLine(int x, int y, int count) {
  for (int row = y + 1; row <= y + count + 1; ++row) WriteAt(x, row, std::string_view(&kVerticalBar, 1));
}

void DrawFrame(int x1, int y1, int x2, int y2) {
  const std::string line(static_cast<std::size_t>(x2 - x1 > 1 ? x2 - x1 - 1 : 0), kHorizontalBar);
  WriteAt(x1, y1, std::string(1, kTopLeft) + line + kTopRight);
  WriteAt(x1, y2, std::string(1, kBottomLeft) + line + kBottomRight);
  DrawVerticalLine(x1, y1, y2 - y1 - 2);
  DrawVerticalLine(x2, y1, y2 - y1 - 2);
}

void ShowProgress(int x1, int y1, int x2, int y2, int total, int done, int colour) {
  TextColor(colour);
  HideCursor();
  DrawFrame(x1, y1, x2, y2);
  const int percent = ProgressPercent(total, done);
  WriteAt(x1 + 18, y1 - 1, FormatInt(percent, 3) + " %");
  WriteLn();
  const int bar = percent * kProgressCells / 100;
  TextColor(Colours.ProgressBarColour);
  for (int i = 0; i <= bar; ++i) WriteAt(x1 + i + 1, y2 - 1, std::string_view(&kFullBlock, 1));
}

int ProgressPercent(int total, int done) {
  return static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total < 1 ? 1 : total));
}

bool CheckDiskFull(int row, std::int32_t free_bytes) {
  if (free_bytes > 0) return false;
  OpenPanel(15, row, 60, row + 3, Colours.BoxBackground);
  TextColor(Colours.ValueText);
  WriteAt(10, 2, "   Disk full !! ");
  WaitForReturn(10, 4);
  return true;
}

namespace {

// The one-line notices about files, in the panel of the other notices.
void ShowFileNotice(std::string_view text) {
  ScreenDirty = true;
  OpenPanel(15, 15, 60, 17, Colours.BarBackground);
  TextColor(Colours.BarText);
  Beep();
  WriteAt(2, 1, text);
  WaitForReturn(2, 2);
}

}  // namespace

bool RequireWritable(std::string_view path) {
  if (CanReplaceFile(path)) return true;
  ReportReadOnly(path);
  return false;
}

void ReportReadOnly(std::string_view path) {
  const std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
  ShowFileNotice("Error in filename " + name.substr(0, 14) + " - read only");
}

void ReportWriteFailure() { ShowFileNotice("File not written, it is kept as it was "); }

bool RequireEphemeris() {
  if (EphemerisReady) return true;
  OpenPanel(15, 15, 60, 17, Colours.BarBackground);
  TextColor(Colours.BarText);
  WriteAt(10, 1, "No ephemeride calculated  !  ");
  WaitForReturn(10, 2);
  return false;
}
