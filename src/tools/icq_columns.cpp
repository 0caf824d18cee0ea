// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/icq_columns.h"

namespace icq {

KeptRemark KeptColumnsRemark(std::string_view line) {
  std::array<char, KeptRemark::kCapacity> remark;
  std::size_t size = 0;
  const auto append = [&](std::string_view text) {
    std::copy(text.begin(), text.end(), remark.begin() + static_cast<std::ptrdiff_t>(size));
    size += text.size();
  };
  for (const KeptColumns& kept : kKept) {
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
  KeptLine blank;
  blank.fill(' ');
  remark = TrimmedRight(remark);
  if (!remark.starts_with(kKeptStart)) return blank;
  KeptLine line = blank;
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
    const std::string_view columns = remark.substr(text, end - text);
    std::copy(columns.begin(), columns.end(), line.begin() + static_cast<std::ptrdiff_t>(kept->at.first - 1));
    at = end + 1;
    next = kept + 1;
  }
  return line;
}

}  // namespace icq
