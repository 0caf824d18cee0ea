// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/icq_columns.h"

namespace icq {

std::string KeptColumnsRemark(std::string_view line) {
  // Built by appending, which g++ 12 -O3 does not take for an overlapping copy.
  std::string remark;
  for (const KeptColumns& kept : kKept) {
    const std::string_view text = TrimmedRight(At(line, kept.at));
    if (text.empty()) continue;
    if (remark.empty()) remark = kKeptStart;
    remark += ' ';
    remark += kept.name;
    remark += '[';
    remark += text;
    remark += ']';
  }
  return remark;
}

std::string KeptColumnsLine(std::string_view remark) {
  const std::string blank(kKept.back().at.last, ' ');
  remark = TrimmedRight(remark);
  if (!remark.starts_with(kKeptStart)) return blank;
  std::string line = blank;
  std::size_t at = kKeptStart.size();
  auto next = kKept.begin();
  while (at < remark.size()) {
    const std::string_view entry = remark.substr(at);
    const auto kept = std::find_if(next, kKept.end(), [entry](const KeptColumns& k) {
      return entry.size() > k.name.size() + 1 && entry[0] == ' ' && entry.substr(1).starts_with(k.name) &&
             entry[k.name.size() + 1] == '[';
    });
    if (kept == kKept.end()) return blank;
    const std::size_t text = at + kept->name.size() + 2;
    const std::size_t end = remark.find(']', text);
    const std::size_t width = kept->at.last - kept->at.first + 1;
    if (end == std::string_view::npos || end - text > width) return blank;
    line.replace(kept->at.first - 1, end - text, remark.substr(text, end - text));
    at = end + 1;
    next = kept + 1;
  }
  return line;
}

}  // namespace icq
