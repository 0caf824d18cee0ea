// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of a fixed-layout record, each stored at its byte offset: a
// record lists its fields once, in a function that shows every field with its
// offset to a visitor, and encoding and decoding both walk that one list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"
#include "platform/counted_string.h"
#include "platform/real48.h"

inline void StoreField(std::uint8_t* at, std::int16_t value) { PutInteger(at, value); }
inline void StoreField(std::uint8_t* at, double value) { PutReal48(at, value); }
template <std::size_t N>
void StoreField(std::uint8_t* at, const CountedString<N>& text) {
  text.Store(at);
}

inline void LoadField(const std::uint8_t* at, std::int16_t& value) { value = GetInteger(at); }
inline void LoadField(const std::uint8_t* at, double& value) { value = GetReal48(at); }
template <std::size_t N>
void LoadField(const std::uint8_t* at, CountedString<N>& text) {
  text = CountedString<N>::Load(at);
}

// `for_each_field(record, visit)` calls visit(offset, field) for every field.
template <std::size_t Size, typename Record, typename ForEachField>
std::array<std::uint8_t, Size> EncodeFields(const Record& record, ForEachField for_each_field) {
  std::array<std::uint8_t, Size> bytes{};
  for_each_field(record, [&](std::size_t at, const auto& field) { StoreField(bytes.data() + at, field); });
  return bytes;
}
template <typename Record, std::size_t Size, typename ForEachField>
Record DecodeFields(const std::array<std::uint8_t, Size>& bytes, ForEachField for_each_field) {
  Record record;
  for_each_field(record, [&](std::size_t at, auto& field) { LoadField(bytes.data() + at, field); });
  return record;
}
