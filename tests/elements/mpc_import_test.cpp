// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/mpc_import.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "mpc_lines.h"

namespace {

TEST(CometFromMpcLine, FieldMapping) {
  for (const Accepted& row : AcceptedLines()) {
    const auto result = CometFromMpcLine(row.line);
    ASSERT_TRUE(std::holds_alternative<CometRecord>(result)) << row.name << ": " << std::get<std::string>(result);
    ExpectRecordOf(row, std::get<CometRecord>(result));
  }
}

TEST(CometFromMpcLine, RefusesDamagedAndOutOfRangeLines) {
  for (const Refused& row : RefusedLines()) {
    const auto result = CometFromMpcLine(row.line);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << row.line;
    EXPECT_EQ(std::get<std::string>(result), row.reason);
  }
}

}  // namespace
