// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes moved to and from a place in an open file as a whole, and the gate
// that every write of the record and text files asks first, through which a
// test double makes writes fail.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// A short transfer is continued, an interrupted one retried. False with
// errno set when the bytes are not all there.
bool ReadAll(int fd, std::uint8_t* data, std::size_t size, off_t offset);
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t offset);

// A test double makes writes fail after a number of them have succeeded.
class WriteGate {
 public:
  virtual ~WriteGate() = default;
  virtual bool Allow(const std::string& path) = 0;
};
void InstallWriteGate(WriteGate* gate);  // nullptr: every write is tried
// Whether a write to `path` may be tried.
bool WriteAllowed(const std::string& path);
