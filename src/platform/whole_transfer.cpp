// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/whole_transfer.h"

#include <unistd.h>

#include <cerrno>

namespace {

WriteGate* installed_gate = nullptr;

}  // namespace

void InstallWriteGate(WriteGate* gate) { installed_gate = gate; }

bool WriteAllowed(const std::string& path) { return installed_gate == nullptr || installed_gate->Allow(path); }

bool ReadAll(int fd, std::uint8_t* data, std::size_t size, off_t offset) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t offset) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}
