// SPDX-License-Identifier: GPL-3.0-or-later
// A text file read line by line, in code page 437 with any line ends. Text
// files are written by TextReplacement (platform/text_replacement.h).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // A regular file only; anything else at the name is refused at once.
  bool OpenRead(std::string_view path);
  // Standard input, whatever it is (a pipe, a terminal, a file); read errors
  // name it "standard input".
  bool OpenStandardInput();
  void Close();

  // The next line without its end (CR LF, LF or a lone CR); false at the
  // end. A read error throws RunTimeError.
  bool ReadLine(std::string& line);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};
