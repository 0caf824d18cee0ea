// SPDX-License-Identifier: GPL-3.0-or-later
// A text with a length byte and a fixed capacity, as stored in the records.
// Assigning a longer text cuts it to the capacity; a stored length byte above
// the capacity is read as the capacity, so a damaged record never reads past
// its field.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
class CountedString {
  static_assert(N >= 1 && N <= 255);

 public:
  static constexpr std::size_t kCapacity = N;
  static constexpr std::size_t kStoredSize = N + 1;

  CountedString() = default;
  CountedString(std::string_view text) { Assign(text); }  // NOLINT: texts convert like Pascal strings
  CountedString(const char* text) : CountedString(std::string_view(text)) {}
  CountedString(const std::string& text) : CountedString(std::string_view(text)) {}

  CountedString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  CountedString& operator=(const char* text) { return *this = std::string_view(text); }
  CountedString& operator=(const std::string& text) { return *this = std::string_view(text); }

  // `text` filled with blanks to `width` (PadRight's text), and assigned.
  void AssignPadded(std::string_view text, std::size_t width) {
    Assign(text);
    const std::size_t padded = std::min(std::max<std::size_t>(length_, width), N);
    std::fill(chars_.begin() + length_, chars_.begin() + static_cast<std::ptrdiff_t>(padded), ' ');
    length_ = static_cast<std::uint8_t>(padded);
  }

  std::string_view view() const { return {chars_.data(), length_}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

  friend bool operator==(const CountedString& a, std::string_view b) { return a.view() == b; }

  // The stored form: length byte, then N bytes; bytes beyond the length are
  // 0, as they are in memory.
  void Store(std::uint8_t* dst) const {
    dst[0] = length_;
    std::memcpy(dst + 1, chars_.data(), N);
  }
  static CountedString Load(const std::uint8_t* src) {
    const std::size_t length = std::min<std::size_t>(src[0], N);
    return CountedString(std::string_view(reinterpret_cast<const char*>(src + 1), length));
  }

 private:
  void Assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(std::min(text.size(), N));
    chars_.fill(0);
    if (length_ > 0) std::memcpy(chars_.data(), text.data(), length_);
  }

  std::uint8_t length_ = 0;
  std::array<char, N> chars_{};  // 0 beyond the length
};
