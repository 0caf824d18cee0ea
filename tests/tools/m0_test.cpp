// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/m0.h"

#include <gtest/gtest.h>

#include "platform/pascal_text.h"

namespace {

TEST(BrightnessParameterM0, InvertsThePredictedMagnitude) {
  struct Case {
    double m, r, delta, m0;
    const char* shown;  // as the calculator shows it, 5 columns, 1 decimal
  };
  for (const Case& c : {Case{10.0, 1.0, 1.0, 10.0, " 10.0"}, Case{8.0, 2.0, 1.0, 4.9917, "  5.0"},
                        Case{8.0, 1.0, 2.0, 6.4959, "  6.5"}}) {
    const double m0 = BrightnessParameterM0(c.m, c.r, c.delta);
    EXPECT_NEAR(m0, c.m0, 0.0001) << c.m << " " << c.r << " " << c.delta;
    EXPECT_EQ(FormatReal(m0, 5, 1), c.shown);
  }
}

}  // namespace
