// SPDX-License-Identifier: GPL-3.0-or-later
// Little-endian integers inside fixed-layout records.
#pragma once

#include <cstdint>

inline std::uint16_t GetWord(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::int16_t GetInteger(const std::uint8_t* p) { return static_cast<std::int16_t>(GetWord(p)); }
inline std::uint32_t GetLongword(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::int32_t GetLongint(const std::uint8_t* p) { return static_cast<std::int32_t>(GetLongword(p)); }
inline void PutWord(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutInteger(std::uint8_t* p, std::int16_t v) { PutWord(p, static_cast<std::uint16_t>(v)); }
