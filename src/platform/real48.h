// SPDX-License-Identifier: GPL-3.0-or-later
// The 6-byte real of the stored files.
//
// Byte 0 is the binary exponent biased by 129 (0 means the value 0), bytes 1..5
// hold a 39-bit fraction, least significant byte first, with an implicit leading
// one, and the top bit of byte 5 is the sign. Every real that the program keeps
// goes through Real48Round, so that shown digits are those of this precision.
#pragma once

#include <array>
#include <cstdint>

using Real48Bytes = std::array<std::uint8_t, 6>;

// Nearest representable value; too small a magnitude gives 0, too large the
// largest finite magnitude, NaN gives 0.
Real48Bytes Real48Encode(double value);
double Real48Decode(const Real48Bytes& bytes);
double Real48Round(double value);

void PutReal48(std::uint8_t* dst, double value);
double GetReal48(const std::uint8_t* src);
