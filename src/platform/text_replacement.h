// SPDX-License-Identifier: GPL-3.0-or-later
// A text file (code page 437, CR LF) written beside its name and put in its
// place in one step once complete, as ReplacementFile does for records.
#pragma once

#include <string_view>

#include "platform/replacement_file.h"

enum class TextStart { kEmpty, kAfterOldContent };

// The new content alone, or the old content followed by the lines written
// (the answer "append"). A failed write (a full disk, a write error) does
// not throw: it is remembered, the rest is skipped, and Commit returns false
// with the old file left byte for byte, so the caller can say so and go on.
class TextReplacement {
 public:
  TextReplacement() = default;
  TextReplacement(const TextReplacement&) = delete;
  TextReplacement& operator=(const TextReplacement&) = delete;

  // False, with nothing made, when the name cannot be replaced
  // (CanReplaceFile) or the old content cannot be read.
  bool Start(std::string_view path, TextStart start, Replace what = Replace::kFileBehindName);
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  // True when the new content stands in the file's place.
  bool Commit();

 private:
  ReplacementFile replacement_{1};
  bool failed_ = false;
};
