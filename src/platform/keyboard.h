// SPDX-License-Identifier: GPL-3.0-or-later
// Keys as the PC delivered them: an ordinary key is its code-page-437 byte, an
// extended key a zero byte followed by its scan code (Up 0,'H'; Down 0,'P';
// Left 0,'K'; Right 0,'M'; PgUp 0,'I'; PgDn 0,'Q'; F1..F10 0,59..68).
#pragma once

#include <cstdint>

inline constexpr std::uint8_t kKeyReturn = 13;
inline constexpr std::uint8_t kKeyEscape = 27;
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;

// Scan codes that the key loops compare after the extended-key step; the
// plain capital letters act like the cursor keys wherever they are tested.
inline constexpr std::uint8_t kUp = 'H';
inline constexpr std::uint8_t kDown = 'P';
inline constexpr std::uint8_t kLeft = 'K';
inline constexpr std::uint8_t kRight = 'M';
inline constexpr std::uint8_t kPageUp = 'I';
inline constexpr std::uint8_t kPageDown = 'Q';

// Waits for the next byte, without echo; the screen is brought up to date first.
std::uint8_t ReadKey();
// True when a byte is waiting; never waits.
bool KeyPressed();

// A test double (the key script) takes the place of the terminal while installed.
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual std::uint8_t Read() = 0;
  virtual bool Pressed() = 0;
};
void InstallKeySource(KeySource* source);  // nullptr: the terminal
