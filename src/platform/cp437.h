// SPDX-License-Identifier: GPL-3.0-or-later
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
void AppendCp437AsUtf8(std::string& out, std::string_view text);
// A stored text without the blanks that pad it, in UTF-8.
std::string Utf8Trimmed(std::string_view text);

// Bytes from outside (a command line, a file) as a terminal may safely show
// them in a message: a control byte (C0, DEL, and the C1 controls in their
// UTF-8 form), a byte that is no part of valid UTF-8 and the backslash
// itself are written as \xNN and \\, so that nothing typed or read can send
// the terminal a command; valid UTF-8 stays as it is.
std::string TerminalSafe(std::string_view bytes);
// A line from outside (a file being read) as a message quotes it: its first
// 200 characters, then "..." when it is longer, so that one damaged line of
// megabytes does not flood the terminal. Valid UTF-8 is not cut inside a
// character.
std::string ShownLine(std::string_view line);
