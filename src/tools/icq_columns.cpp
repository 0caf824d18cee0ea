// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/icq_columns.h"

namespace icq {

std::string KeptColumnsRemark(std::string_view line) {
  // Built by appending, which g++ 12 -O3 does not take for an overlapping copy.
  std::string remark(kKeptStart);
  for (const KeptColumns& kept : kKept) {
    remark += ' ';
    remark += kept.name;
    remark += '[';
    remark += At(line, kept.at);
    remark += ']';
  }
  return remark;
}

}  // namespace icq
