// The one module that talks to the terminal (ncurses): it presents the text
// screen model, reads keys, rings the bell, and gives the terminal back in
// its old state at every exit.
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

// Takes the terminal over; signals that end the program restore it first.
// Throws TerminalUnavailable, with nothing changed, when there is none to
// take: a program that waited for keys from elsewhere would wait for ever.
void StartTerminal();
// SIGTERM, SIGHUP and SIGINT end the program as they would, but first remove
// the scratch files that are open and give the terminal back. Safe to call
// more than once.
void CatchEndingSignals();
// For a program that stops cleanly on those signals by itself (the importer,
// whose scratch file goes with its own clean-up): CatchEndingSignals then
// leaves its handlers in place.
void KeepOwnEndingSignals();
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
void TerminalBell();

// Starts the terminal for its lifetime and restores it on the way out,
// exceptions included.
class TerminalSession {
 public:
  TerminalSession() { StartTerminal(); }
  ~TerminalSession() { StopTerminal(); }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
};
