// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal.h"

#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/cp437.h"
#include "platform/ending_signals.h"
#include "platform/sound.h"
#include "platform/text_screen.h"

namespace {

bool active = false;
bool use_16_colours = false;
std::uint64_t presented_generation = 0;
bool presented_once = false;
// What the terminal shows, so that only the cells that changed are sent.
Cell presented_cells[kScreenRows][kScreenColumns];
std::chrono::steady_clock::time_point presented_at;
// A computation that polls the keyboard after every step is shown at about
// sixty pictures a second, not at every step.
constexpr auto kPictureInterval = std::chrono::milliseconds(16);

// PC colour numbers in the order blue = 1, red = 4, the reverse of ANSI.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool TooSmall() { return LINES < kScreenRows || COLS < kScreenColumns; }

class TerminalSpeaker : public SoundDevice {
 public:
  void Bell() override { beep(); }
  void Pause(int milliseconds) override {
    PresentScreen();
    Sleep(milliseconds);
  }
};
TerminalSpeaker speaker;
SoundDevice* previous_speaker = nullptr;

void SetUpColours() {
  if (!has_colors()) return;
  start_color();
  use_16_colours = COLORS >= 16 && COLOR_PAIRS >= 129;
  if (use_16_colours) {
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        init_pair(static_cast<short>(1 + bg * 16 + fg), static_cast<short>(kPcToCurses[fg & 7] + (fg & 8)),
                  kPcToCurses[bg]);
  } else {
    // Pair 0 cannot be changed, so it becomes black on black through the defaults.
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    for (int pair = 1; pair < 64 && pair < COLOR_PAIRS; ++pair)
      init_pair(static_cast<short>(pair), kPcToCurses[pair & 7], kPcToCurses[pair >> 3]);
  }
}

attr_t Attributes(const Cell& cell, short& pair) {
  attr_t attributes = cell.Blinking() ? A_BLINK : A_NORMAL;
  if (!has_colors()) {
    pair = 0;
    if (cell.Foreground() >= 8) attributes |= A_BOLD;
    if (cell.Background() != 0) attributes |= A_REVERSE;
    return attributes;
  }
  if (use_16_colours) {
    pair = static_cast<short>(1 + cell.Background() * 16 + cell.Foreground());
  } else {
    pair = static_cast<short>(cell.Background() * 8 + (cell.Foreground() & 7));
    if (cell.Foreground() >= 8) attributes |= A_BOLD;
  }
  return attributes;
}

void ShowEnlargeRequest() {
  erase();
  const std::string request =
      "Please enlarge the terminal to 80 x 25 (it is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")";
  mvaddnstr(0, 0, request.c_str(), COLS);
  curs_set(0);
  refresh();
}

// The terminal has gone (its window closed, the connection dropped) without
// the hangup signal reaching the program, as when it runs under su.
bool TerminalGone() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, 0) < 0) return errno != EINTR;
  return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

TerminalKey Extended(std::uint8_t scan) { return TerminalKey{{0, scan}, 2}; }
TerminalKey Plain(std::uint8_t byte) { return TerminalKey{{byte, 0}, 1}; }

// The numeric keypad in the application mode that the cursor keys need: a
// terminal description that lacks these sequences (tmux, screen) would let
// them arrive as ESC, 'O' and a letter, and the 'M' of its Enter acts as the
// right cursor key. Each is taught to curses as a code above its own keys.
struct KeypadKey {
  const char* sequence;
  std::uint8_t byte;
};
constexpr KeypadKey kKeypad[] = {
    {"\033OM", 13},  {"\033Op", '0'}, {"\033Oq", '1'}, {"\033Or", '2'}, {"\033Os", '3'}, {"\033Ot", '4'},
    {"\033Ou", '5'}, {"\033Ov", '6'}, {"\033Ow", '7'}, {"\033Ox", '8'}, {"\033Oy", '9'}, {"\033On", '.'},
    {"\033Ok", '+'}, {"\033Om", '-'}, {"\033Oj", '*'}, {"\033Oo", '/'},
};
constexpr int kFirstKeypadCode = KEY_MAX + 1;

void DefineKeypadKeys() {
  for (int i = 0; i < static_cast<int>(std::size(kKeypad)); ++i)
    if (key_defined(kKeypad[i].sequence) == 0) define_key(kKeypad[i].sequence, kFirstKeypadCode + i);
}

// PC scan codes for the terminal's function keys; 0 for keys the PC lacks.
TerminalKey MapFunctionKey(int key) {
  if (key >= kFirstKeypadCode && key < kFirstKeypadCode + static_cast<int>(std::size(kKeypad)))
    return Plain(kKeypad[key - kFirstKeypadCode].byte);
  switch (key) {
    case KEY_UP:
      return Extended('H');
    case KEY_DOWN:
      return Extended('P');
    case KEY_LEFT:
      return Extended('K');
    case KEY_RIGHT:
      return Extended('M');
    case KEY_PPAGE:
      return Extended('I');
    case KEY_NPAGE:
      return Extended('Q');
    case KEY_HOME:
      return Extended('G');
    case KEY_END:
      return Extended('O');
    case KEY_IC:
      return Extended('R');
    case KEY_DC:
      return Extended('S');
    case KEY_ENTER:
      return Plain(13);
    case KEY_BACKSPACE:
      return Plain(8);
    default:
      if (key >= KEY_F(1) && key <= KEY_F(10)) return Extended(static_cast<std::uint8_t>(59 + key - KEY_F(1)));
      return TerminalKey{{0, 0}, 0};
  }
}

TerminalKey MapCharacter(wint_t ch) {
  switch (ch) {
    case L'\n':
    case L'\r':
      return Plain(13);
    case 127:
      return Plain(8);
    case 0:
      return Extended(3);  // Ctrl-@, as the PC keyboard gave it
    default: {
      const auto byte = UnicodeToCp437(static_cast<char32_t>(ch));
      return byte ? Plain(*byte) : TerminalKey{{0, 0}, 0};
    }
  }
}

}  // namespace

void StartTerminal() {
  if (active) return;
  // Keys read from a file or /dev/null would come as an endless end of
  // file, which no hangup follows when the program has no controlling
  // terminal (setsid): the key loop would spin.
  if (::isatty(STDIN_FILENO) == 0) throw TerminalUnavailable("standard input is not a terminal");
  if (::isatty(STDOUT_FILENO) == 0) throw TerminalUnavailable("standard output is not a terminal");
  // Only the character type follows the user's locale; numbers keep the point.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  set_escdelay(25);
  // newterm, unlike initscr, gives the failure back instead of ending the program.
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    const char* name = std::getenv("TERM");
    throw TerminalUnavailable("the terminal \"" + TerminalSafe(name == nullptr ? "" : name) +
                              "\" cannot be opened: TERM names no terminal that this system knows");
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  DefineKeypadKeys();
  meta(stdscr, TRUE);
  SetUpColours();
  active = true;
  presented_once = false;
  previous_speaker = InstallSoundDevice(&speaker);
  OnEndingSignal(StopTerminal);
}

void StopTerminal() {
  if (!active) return;
  active = false;
  InstallSoundDevice(previous_speaker);
  curs_set(1);
  endwin();
}

bool TerminalActive() { return active; }

void PresentScreen() {
  if (!active) return;
  if (TooSmall()) {
    ShowEnlargeRequest();
    presented_once = false;
    return;
  }
  if (presented_once && presented_generation == ScreenGeneration()) return;
  if (!presented_once) erase();  // the part of a larger terminal outside 80 x 25 stays blank
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = ScreenCell(column, row);
      Cell& shown = presented_cells[row - 1][column - 1];
      if (presented_once && shown.ch == cell.ch && shown.attr == cell.attr) continue;
      shown = cell;
      short pair = 0;
      const attr_t attributes = Attributes(cell, pair);
      wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
      cchar_t glyph;
      setcchar(&glyph, text, attributes, pair, nullptr);
      mvadd_wch(row - 1, column - 1, &glyph);
    }
  }
  move(CursorScreenRow() - 1, CursorScreenColumn() - 1);
  curs_set(CursorVisible() ? 1 : 0);
  refresh();
  presented_generation = ScreenGeneration();
  presented_once = true;
  presented_at = std::chrono::steady_clock::now();
}

TerminalKey ReadTerminalKey(bool wait) {
  for (;;) {
    // A wait always shows the latest picture first; a poll may leave it to
    // the next one when the last picture is still fresh.
    if (wait || std::chrono::steady_clock::now() - presented_at >= kPictureInterval) PresentScreen();
    timeout(wait ? -1 : 0);
    wint_t ch = 0;
    const int kind = get_wch(&ch);
    if (kind == ERR) {
      if (!wait) return TerminalKey{{0, 0}, 0};
      // Waiting on a terminal that is gone would spin for ever: end as on a hangup.
      if (TerminalGone()) std::raise(SIGHUP);
      continue;
    }
    if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
      presented_once = false;
      continue;
    }
    // Keys typed at a screen the user cannot see are dropped.
    if (TooSmall()) continue;
    const TerminalKey key = kind == KEY_CODE_YES ? MapFunctionKey(static_cast<int>(ch)) : MapCharacter(ch);
    if (key.count > 0) return key;
    if (!wait) return key;
  }
}
