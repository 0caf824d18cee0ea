// Code page 437, the character set of every text inside the program, and the
// Unicode characters it stands for on a modern terminal.
#pragma once

#include <cstdint>
#include <optional>

char32_t Cp437ToUnicode(std::uint8_t byte);
// The byte for a typed character; nothing when code page 437 lacks it.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);
