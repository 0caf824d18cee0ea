// Code page 437, the character set of every text inside the program, and the
// Unicode characters it stands for on a modern terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

char32_t Cp437ToUnicode(std::uint8_t byte);
// The byte for a typed character; nothing when code page 437 lacks it.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// Text that comes from or goes to the world outside the terminal, such as a
// command line: UTF-8 to code page 437, nothing when the text is no valid
// UTF-8 or holds a character that code page 437 lacks; and back.
std::optional<std::string> Utf8ToCp437(std::string_view text);
std::string Cp437ToUtf8(std::string_view text);
