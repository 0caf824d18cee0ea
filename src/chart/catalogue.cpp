// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/catalogue.h"

#include <cstdint>

#include "platform/dos.h"
#include "platform/record_file.h"

std::optional<std::string> ReadWholeFile(const std::string& path) {
  RecordFile file(1);
  if (!FileNameExists(path) || !file.Open(path) || file.Size() < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  try {
    file.ReadBlock(reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
  return bytes;
}
