// SPDX-License-Identifier: GPL-3.0-or-later
// A text file read line by line, in code page 437 with any line ends. Text
// files are written by TextReplacement (platform/text_replacement.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
  // The next block; false at the end of the input, which is not read on
  // after it (a terminal would wait for more).
  bool Refill();
  int fd_ = -1;
  std::string path_;
  // The block read last and the part of it the lines have not taken yet: as
  // much as the descriptor gives at a time, so that a pipe is read as it
  // fills.
  std::vector<char> block_;
  std::size_t begin_ = 0, end_ = 0;
  bool at_end_ = false;
  // Where the next `c` of the block stands from the line on, end_ when
  // nowhere: a search starts again only once the lines have passed the
  // last one found, so that any line ends take one look at each byte.
  std::size_t Next(char c, std::size_t& found) const;
  std::size_t next_lf_ = std::string_view::npos, next_cr_ = std::string_view::npos;
};
