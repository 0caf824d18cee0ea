// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/real48.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr int kBias = 129;
constexpr std::uint64_t kFractionUnit = std::uint64_t{1} << 39;
constexpr std::uint64_t kFractionMask = kFractionUnit - 1;

}  // namespace

Real48Bytes Real48Encode(double value) {
  Real48Bytes out{};
  if (value == 0.0 || std::isnan(value)) return out;
  const bool negative = std::signbit(value);
  std::uint64_t fraction = kFractionMask;
  int exponent = 255;
  if (std::isfinite(value)) {
    // The double's 52 bits of fraction rounded half to even to 39, on its
    // bits: a file of many records encodes many reals. A subnormal double
    // lies far below the smallest exponent.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int binary_exponent = static_cast<int>((bits >> 52) & 0x7FF);
    if (binary_exponent == 0) return out;
    exponent = binary_exponent - 1023 + kBias;
    constexpr std::uint64_t kDropped = std::uint64_t{1} << 13, kHalf = kDropped / 2;
    const std::uint64_t low = bits & (kDropped - 1);
    fraction = (bits & ((std::uint64_t{1} << 52) - 1)) >> 13;
    if (low > kHalf || (low == kHalf && (fraction & 1) != 0)) ++fraction;
    if (fraction >= kFractionUnit) {  // rounding carried into the next binade
      fraction = 0;
      ++exponent;
    }
  }
  if (exponent < 1) return out;
  if (exponent > 255) {
    exponent = 255;
    fraction = kFractionMask;
  }
  out[0] = static_cast<std::uint8_t>(exponent);
  for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  if (negative) out[5] |= 0x80;
  return out;
}

double Real48Decode(const Real48Bytes& bytes) {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= std::uint64_t{bytes[1 + i]} << (8 * i);
  const bool negative = (fraction >> 39) & 1;
  fraction &= kFractionMask;
  // Every Real48 is a normal double with the same 39 bits of fraction: its
  // bits put together, as ldexp would give it at many times the cost, which
  // counts where a whole file of records is read.
  const auto exponent = static_cast<std::uint64_t>(bytes[0] - kBias + 1023);
  return std::bit_cast<double>(std::uint64_t{negative} << 63 | exponent << 52 | fraction << 13);
}

double Real48Round(double value) {
  // Within the exponents a Real48 holds, its 39 bits of fraction are the
  // double's rounded half to even, as Real48Encode rounds them: done on the
  // bits, a carry goes into the exponent as it should. Every number shown
  // is rounded so.
  constexpr std::uint64_t kDropped = std::uint64_t{1} << 13, kHalf = kDropped / 2;
  std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t low = bits & (kDropped - 1);
  bits -= low;
  if (low > kHalf || (low == kHalf && (bits & kDropped) != 0)) bits += kDropped;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  if (exponent >= 1 - kBias && exponent <= 255 - kBias) return std::bit_cast<double>(bits);
  return Real48Decode(Real48Encode(value));
}

void PutReal48(std::uint8_t* dst, double value) {
  const Real48Bytes bytes = Real48Encode(value);
  std::memcpy(dst, bytes.data(), bytes.size());
}

double GetReal48(const std::uint8_t* src) {
  Real48Bytes bytes;
  std::memcpy(bytes.data(), src, bytes.size());
  return Real48Decode(bytes);
}
