// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ending_signals.h"

#include <atomic>
#include <csignal>
#include <iterator>

namespace {

// The handler reads the list while the program may be adding to it: an
// entry is filled before it is counted. Two modules register today, the
// scratch files and the terminal.
void (*clean_ups[4])();
volatile std::sig_atomic_t clean_up_count = 0;
bool signals_caught = false;

void EndOnSignal(int signal_number) {
  for (int i = clean_up_count - 1; i >= 0; --i) clean_ups[i]();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void OnEndingSignal(void (*clean_up)()) {
  for (int i = 0; i < clean_up_count; ++i)
    if (clean_ups[i] == clean_up) return;
  if (clean_up_count >= static_cast<int>(std::size(clean_ups))) return;
  clean_ups[clean_up_count] = clean_up;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  clean_up_count = clean_up_count + 1;
  if (signals_caught) return;
  signals_caught = true;
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT})
    if (!IgnoredFromStart(signal_number)) std::signal(signal_number, EndOnSignal);
}

void KeepOwnEndingSignals() { signals_caught = true; }

bool IgnoredFromStart(int signal_number) {
  struct sigaction current {};
  return ::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}
