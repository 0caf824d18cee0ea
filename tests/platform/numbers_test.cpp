// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "platform/bytes.h"
#include "platform/counted_string.h"
#include "platform/pascal_text.h"
#include "platform/real48.h"

namespace {

struct Real48Case {
  double value;
  Real48Bytes bytes;
};

TEST(Real48, EncodesHandComputedPatterns) {
  // exponent byte = binary exponent + 129; fraction LSB first; sign in the top bit
  const Real48Case cases[] = {
      {0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},    {1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},    {-3.14, {0x82, 0x5C, 0x8F, 0xC2, 0xF5, 0xC8}},
      {2000.0, {0x8B, 0x00, 0x00, 0x00, 0x00, 0x7A}}, {51544.5, {0x90, 0x00, 0x00, 0x80, 0x58, 0x49}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Real48Encode(c.value), c.bytes) << c.value;
    EXPECT_NEAR(Real48Decode(c.bytes), c.value, 1e-11 * std::abs(c.value)) << c.value;
  }
}

TEST(Real48, RoundTripsAtFortyBitPrecisionAndClampsTheRange) {
  for (double v : {1.0 / 3.0, -123456.789, 1e-30, 6.02e23}) {
    EXPECT_NEAR(Real48Round(v), v, std::abs(v) * 1e-12) << v;
    EXPECT_EQ(Real48Round(Real48Round(v)), Real48Round(v)) << v;
  }
  EXPECT_EQ(Real48Round(1e-45), 0.0);   // below the smallest exponent
  EXPECT_GT(Real48Round(1e300), 1e38);  // the largest magnitude, not infinity
  EXPECT_TRUE(std::isfinite(Real48Round(1e300)));
  // A stored exponent byte of 255 is a valid huge number, not a fault.
  EXPECT_NEAR(Real48Decode({0xFF, 0, 0, 0, 0, 0}), std::ldexp(1.0, 126), 1e25);
}

// Twelve significant digits, rounded as the binary value lies, a tie to
// the even digit; then to the places asked, a half up: at the ends of the
// range of the pictures' and tables' numbers as well, and appended.
TEST(PascalText, FormatsLikeStrWithWidthAndDecimals) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  };
  const Case cases[] = {
      {5.55, 4, 1, " 5.6"},
      {5.55, 0, 1, "5.6"},
      {2.5, 3, 0, "  3"},
      {-0.04, 5, 1, " -0.0"},
      {12345.678, 3, 2, "12345.68"},
      {0.0, 6, 2, "  0.00"},
      {-12.0, 6, 2, "-12.00"},
      {99.996, 6, 2, "100.00"},
      {0.004, 5, 2, " 0.00"},
      {0.005, 5, 2, " 0.01"},
      {1e-9, 4, 1, " 0.0"},
      {51544.5, 9, 1, "  51544.5"},
      {0.1002197265625, 0, 12, "0.100219726562"},
      {0.1004638671875, 0, 12, "0.100463867188"},
      {-0.1004638671875, 16, 12, " -0.100463867188"},
      {99999999999.5, 0, 1, "99999999999.5"},
      {1e11, 0, 1, "100000000000.0"},
      {1e-5, 0, 10, "0.0000100000"},
      {9.99999999999e-6, 0, 16, "0.0000100000000000"},
      {999.9999999999996, 8, 2, " 1000.00"},
      {3.814697265625e-6, 0, 18, "0.000003814697265620"},
      {123456.5, 0, 0, "123457"},
      {0.05, 0, 1, "0.1"},
      {162.35, 0, 1, "162.4"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), c.text) << c.value;
  std::string text = "x=";
  AppendReal(text, 162.25, 7, 1);
  AppendReal(text, -3, 0, 2);
  EXPECT_EQ(text, "x=  162.3-3.00");
  EXPECT_EQ(FormatInt(7, 3), "  7");
  EXPECT_EQ(FormatInt(-1234, 3), "-1234");
}

TEST(PascalText, ParsesLikeValRefusingAnythingAfterTheNumber) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"5", 5.0}, {"  5.55", 5.55}, {"-12.5", -12.5}, {"+3", 3.0}, {"1e3", 1000.0}, {".5", 0.5}, {"5 ", {}},
      {"", {}},   {" ", {}},        {"5a", {}},       {"--5", {}}, {"1e", {}},      {"1,5", {}}, {".", {}},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseReal(c.text);
    ASSERT_EQ(parsed.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (parsed) {
      EXPECT_DOUBLE_EQ(*parsed, Real48Round(*c.value)) << c.text;
    }
  }
  EXPECT_EQ(ParseInt(" 2000"), 2000);
  EXPECT_EQ(ParseInt("-7"), -7);
  EXPECT_EQ(ParseInt("12 "), std::nullopt);
  EXPECT_EQ(ParseInt("1.0"), std::nullopt);
  EXPECT_EQ(ParseInt("+-1"), std::nullopt);
  EXPECT_EQ(ParseInt("99999999999"), std::nullopt);
}

TEST(PascalText, StoredValueShownWithOneDecimalKeepsItsDigits) {
  const double stored = *ParseReal("5.55");
  EXPECT_EQ(FormatReal(stored, 3, 1), "5.6");
}

TEST(CountedString, CutsToCapacityAndStoresItsLength) {
  CountedString<5> text = "Tsuchinshan";
  EXPECT_EQ(text.view(), "Tsuch");
  std::uint8_t stored[6];
  CountedString<5>("ab").Store(stored);
  EXPECT_EQ(stored[0], 2);
  EXPECT_EQ(stored[1], 'a');
  EXPECT_EQ(stored[2], 'b');
  // A damaged length byte never reads past the field.
  const std::uint8_t damaged[6] = {200, 'v', 'w', 'x', 'y', 'z'};
  EXPECT_EQ(CountedString<5>::Load(damaged).view(), "vwxyz");
}

TEST(Bytes, IntegersAreLittleEndian) {
  std::uint8_t b[2];
  PutInteger(b, -2);
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(GetInteger(b), -2);
  PutWord(b, 0x1234);
  EXPECT_EQ(b[0], 0x34);
  EXPECT_EQ(GetWord(b), 0x1234);
}

}  // namespace
