// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/stop_signals.h"

#include <csignal>
#include <initializer_list>

#include "platform/ending_signals.h"

namespace {

volatile std::sig_atomic_t stop_signal = 0;

void NoteStopSignal(int signal_number) { stop_signal = signal_number; }

}  // namespace

void StopOnSignals() {
  // The scratch files go with the command's own clean-up, not with a handler
  // that ends the program at once.
  KeepOwnEndingSignals();
  // Without SA_RESTART, so that a read waiting on a pipe breaks off as well.
  struct sigaction stop {};
  stop.sa_handler = NoteStopSignal;
  sigemptyset(&stop.sa_mask);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP})
    if (!IgnoredFromStart(signal_number)) ::sigaction(signal_number, &stop, nullptr);
}

int StopSignal() { return stop_signal; }

void EndAsStopSignalWould() {
  if (stop_signal == 0) return;
  std::signal(stop_signal, SIG_DFL);
  std::raise(stop_signal);
}
