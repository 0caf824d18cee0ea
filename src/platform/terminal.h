// SPDX-License-Identifier: GPL-3.0-or-later
// The one module that talks to the terminal (ncurses): it presents the text
// screen model, reads keys, is the speaker (platform/sound.h) while it runs,
// and gives the terminal back in its old state at every exit.
#pragma once

#include <cstdint>
#include <stdexcept>

struct TerminalKey {
  std::uint8_t bytes[2];
  int count;  // 0 when no key was waiting
};

// Why the terminal cannot be taken over: standard input or output is no
// terminal, or the terminal's description cannot be found.
struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Takes the terminal over; signals that end the program restore it first
// (platform/ending_signals.h). Throws TerminalUnavailable, with nothing
// changed, when there is none to take: a program that waited for keys from
// elsewhere would wait for ever.
void StartTerminal();
// Gives the terminal back; safe to call more than once.
void StopTerminal();
bool TerminalActive();

// Brings the terminal up to date with the screen model; nothing is sent when
// nothing changed.
void PresentScreen();
// The next key in PC form, mapped from the terminal's keys and UTF-8; keys that
// the PC keyboard could not type are skipped. Without `wait` it may return
// no key.
TerminalKey ReadTerminalKey(bool wait);

// Starts the terminal for its lifetime and restores it on the way out,
// exceptions included.
class TerminalSession {
 public:
  TerminalSession() { StartTerminal(); }
  ~TerminalSession() { StopTerminal(); }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
};
