// SPDX-License-Identifier: GPL-3.0-or-later
// The 365-position run of ephemeris_run_bench with its screen presented on a
// real terminal: the program runs in a child process on an 80 x 25
// pseudo-terminal and reports the processor time it spent from the start of
// the run to the last picture, the keyboard polls of every step included.
// The target is 40 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "ephemeris/run.h"
#include "ephemeris/state.h"
#include "hale_bopp_run.h"
#include "platform/terminal.h"
#include "platform/test_doubles.h"
#include "screen/colours.h"

namespace {

double ProcessorSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

[[noreturn]] void RunOnTerminal(const char* terminal_name, int result_fd) {
  ::setsid();
  const int terminal = ::open(terminal_name, O_RDWR);
  const int null = ::open("/dev/null", O_WRONLY);
  if (terminal < 0 || null < 0) ::_exit(1);
  ::dup2(terminal, STDIN_FILENO);
  ::dup2(terminal, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  ::setenv("TERM", "xterm-256color", 1);
  StartTerminal();
  ApplyScheme("C");
  RequestHaleBoppRun365();
  PresentScreen();
  // From here on the keyboard is the terminal, polled once a step as ever.
  const double before = ProcessorSeconds();
  RunEphemeris();
  PresentScreen();
  const double seconds = ProcessorSeconds() - before;
  StopTerminal();
  const bool sent = ::write(result_fd, &seconds, sizeof seconds) == sizeof seconds;
  ::_exit(sent && PositionCount == 365 ? 0 : 1);
}

// The processor seconds of one run, or a negative value when it failed.
double OneRun() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
  const winsize size{25, 80, 0, 0};
  ::ioctl(master, TIOCSWINSZ, &size);
  int result[2];
  if (::pipe(result) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) RunOnTerminal(::ptsname(master), result[1]);
  ::close(result[1]);
  // The terminal's side: everything the program sends is taken and dropped
  // until the program has gone.
  char buffer[1 << 16];
  while (::read(master, buffer, sizeof buffer) > 0) {
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  double seconds = -1;
  if (::read(result[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
  ::close(result[0]);
  ::close(master);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void EphemerisRun365OnTerminal(benchmark::State& state) {
  for (auto _ : state) {
    const double seconds = OneRun();
    if (seconds < 0) {
      state.SkipWithError("the run on the pseudo-terminal failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(EphemerisRun365OnTerminal)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
