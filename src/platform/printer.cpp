// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>

namespace {

// The commands are fixed texts; nothing the user typed reaches the shell.
class Spooler : public PrinterPort {
 public:
  bool Available() override {
    // The answer is read in the spooler's own words, not the user's language.
    std::FILE* query = ::popen("LC_ALL=C lpstat -d 2>/dev/null", "r");
    if (query == nullptr) return false;
    std::string answer;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, query) != nullptr) answer += buffer;
    const int status = ::pclose(query);
    return status == 0 && answer.find("system default destination:") != std::string::npos;
  }
  bool Submit(const std::string& job) override {
    // A spooler that refuses the job without reading it must not end the
    // program with the terminal left raw: the write just fails.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    std::FILE* lp = ::popen("lp -s 2>/dev/null", "w");
    bool sent = false;
    if (lp != nullptr) {
      const bool written = std::fwrite(job.data(), 1, job.size(), lp) == job.size();
      sent = ::pclose(lp) == 0 && written;
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    return sent;
  }
};

Spooler spooler;
PrinterPort* port = &spooler;
std::string printout;
bool printout_started = false;
bool printer_present = false;

}  // namespace

void InstallPrinterPort(PrinterPort* replacement) {
  port = replacement != nullptr ? replacement : &spooler;
  printout.clear();
  printout_started = false;
}

bool PrinterAvailable() { return port->Available(); }

bool PrinterWrite(std::string_view text) {
  // One look for a printer per printout is enough; the spooler holds the job.
  if (!printout_started) {
    printer_present = port->Available();
    printout_started = printer_present;
  }
  if (!printer_present) return false;
  printout += text;
  return true;
}

bool EndPrintout() {
  if (!printout_started) return true;
  const bool sent = port->Submit(printout);
  printout.clear();
  printout_started = false;
  return sent;
}
