#include "platform/printer.h"

#include <sys/wait.h>

#include <cstdio>

namespace {

// The commands are fixed texts; nothing the user typed reaches the shell.
class Spooler : public PrinterPort {
 public:
  bool Available() override {
    std::FILE* query = ::popen("lpstat -d 2>/dev/null", "r");
    if (query == nullptr) return false;
    std::string answer;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, query) != nullptr) answer += buffer;
    const int status = ::pclose(query);
    return status == 0 && answer.find("system default destination:") != std::string::npos;
  }
  bool Submit(const std::string& job) override {
    std::FILE* lp = ::popen("lp -s 2>/dev/null", "w");
    if (lp == nullptr) return false;
    const bool written = std::fwrite(job.data(), 1, job.size(), lp) == job.size();
    const int status = ::pclose(lp);
    return written && status == 0;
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
