// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/icq_columns.h"

namespace icq {

KeptRemark KeptColumnsRemark(std::string_view line) {
  std::array<char, KeptRemark::kCapacity> remark;
  std::size_t size = 0;
  const auto append = [&](std::string_view text) {
    for (const char c : text) remark[size++] = c;
  };
  for (const KeptColumns& kept : kKept) {
    if (line[kept.at.first - 1] == ' ' && kept.at.first == kept.at.last) continue;
    const std::string_view text = TrimmedRight(At(line, kept.at));
    if (text.empty()) continue;
    if (size == 0) append(kKeptStart);
    append(" ");
    append(kept.name);
    append("[");
    append(text);
    append("]");
  }
  return std::string_view(remark.data(), size);
}

KeptLine KeptColumnsLine(std::string_view remark) {
  KeptLine line;
  line.fill(' ');
  remark = TrimmedRight(remark);
  if (!remark.starts_with(kKeptStart)) return line;
  const KeptLine blank = line;
  std::size_t at = kKeptStart.size();
  auto next = kKept.begin();
  while (at < remark.size()) {
    // " 26[&]": a blank, the name of the columns and their text in brackets.
    const std::size_t open = remark.find('[', at);
    if (remark[at] != ' ' || open == std::string_view::npos) return blank;
    const std::string_view name = remark.substr(at + 1, open - at - 1);
    const auto kept = std::find_if(next, kKept.end(), [name](const KeptColumns& k) { return k.name == name; });
    if (kept == kKept.end()) return blank;
    const std::size_t text = open + 1;
    const std::size_t end = remark.find(']', text);
    const std::size_t width = kept->at.last - kept->at.first + 1;
    if (end == std::string_view::npos || end - text > width) return blank;
    const std::string_view columns = remark.substr(text, end - text);
    std::copy(columns.begin(), columns.end(), line.begin() + static_cast<std::ptrdiff_t>(kept->at.first - 1));
    at = end + 1;
    next = kept + 1;
  }
  return line;
}

}  // namespace icq
