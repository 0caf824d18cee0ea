// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/deep_sky.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/real48.h"
#include "platform/test_doubles.h"
#include "platform/text_file.h"

namespace {

TEST(ParseDeepSkyLine, ReadsTheFixedColumns) {
  const DeepSkyObject m31 = ParseDeepSkyLine("M 31   00 42.7   +41 16   Andromeda galaxy");
  EXPECT_EQ(m31.name, "M 31 ");
  EXPECT_EQ(m31.ra, Real48Round(42.7 / 60));
  EXPECT_EQ(m31.dec, Real48Round(41 + 16.0 / 60));
}

TEST(ParseDeepSkyLine, SignAndUnreadableFields) {
  struct Case {
    const char* line;
    double ra;
    double dec;
  };
  const Case cases[] = {
      {"M 42   05 35.3   -05 30", 5 + 35.3 / 60, -5.5},
      {"NGC 1  10 00.0   -00 30", 10, -0.5},           // the minus of "-00" still counts
      {"NGC 2  10 00.0    -5 30", 10, -5.5},           // a minus behind a blank too
      {"NGC 3  xx 30.0   +1x 30", 0.5, 0.5},           // fields that are not numbers count 0
      {"NGC 4  10 6 .5   +10 3 ", 10 + 0.5 / 60, 10},  // so do fields with a trailing blank
      {"NGC 5  12", 12, 0},                            // and the fields a short line lacks
  };
  for (const Case& c : cases) {
    const DeepSkyObject o = ParseDeepSkyLine(c.line);
    EXPECT_EQ(o.ra, Real48Round(c.ra)) << c.line;
    EXPECT_EQ(o.dec, Real48Round(c.dec)) << c.line;
  }
}

class DeepSkyFile : public ::testing::Test {
 protected:
  DeepSkyList Read(const std::string& text) {
    const std::string path = dir.path() + "Objects.txt";
    WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    TextFile file;
    EXPECT_TRUE(file.OpenRead(path));
    return ReadDeepSkyObjects(file);
  }
  static std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "M " + std::to_string(i % 100) + "   01 00.0   +01 00\r\n";
    return text;
  }
  ScratchDirectory dir;
};

TEST_F(DeepSkyFile, KeepsAtMost250ObjectsAndSaysWhenItCut) {
  const DeepSkyList full = Read(Lines(250));
  EXPECT_EQ(full.objects.size(), 250u);
  EXPECT_FALSE(full.cut);
  const DeepSkyList longer = Read(Lines(251));
  EXPECT_EQ(longer.objects.size(), 250u);
  EXPECT_TRUE(longer.cut);
}

TEST_F(DeepSkyFile, PassesOverBlankLines) {
  // An empty line, one of blanks and one blank in every read column would
  // each be an object without a name at 0 h, 0 deg; blank lines after the
  // 250th object do not count as more objects.
  const DeepSkyList list = Read("\r\nM 31   00 42.7   +41 16\r\n     \r\n" + std::string(30, ' ') +
                                "note\r\nM 42   05 35.3   -05 30\r\n" + Lines(248) + "\r\n   \r\n");
  ASSERT_EQ(list.objects.size(), 250u);
  EXPECT_FALSE(list.cut);
  EXPECT_EQ(list.objects[0].name, "M 31 ");
  EXPECT_EQ(list.objects[1].name, "M 42 ");
}

TEST(AppulseDistance, AngleBetweenCometAndObject) {
  const DeepSkyObject origin{"A", 0, 0};
  EXPECT_NEAR(DistanceFromObject(23 + 59.0 / 60, 0, {"B", 1.0 / 60, 0}), 0.5, 1e-5);  // across 0 h
  EXPECT_EQ(DistanceFromObject(0, 0, origin), 0);
  EXPECT_NEAR(DistanceFromObject(12, 0, origin), 180, 1e-5);
  EXPECT_NEAR(DistanceFromObject(5, 90, origin), 90, 1e-5);
  const DeepSkyObject m31{"M 31", 42.7 / 60, 41 + 16.0 / 60};
  EXPECT_EQ(DistanceFromObject(m31.ra, m31.dec, m31), 0);  // the cosine rounded above 1 stays in range
}

TEST(AppulseLine, BuildsTheLinePieceByPiece) {
  const std::string example = AppulseLine({"M 31 ", 0.7, 41.3}, {5, 3, 1997, 0}, 3.14159, {0, 45, 7}, {40, 2, 9}, 12.34,
                                          "Testcomet" + std::string(23, ' '), "C/1997 A1   ");
  EXPECT_EQ(example, "M 31  1997  3  5   3.14   0:45: 7   40: 2: 9   12.3  Testcomet        C/1997 A1   ");
  EXPECT_EQ(example.size(), 82u);
  // Two-digit parts, a negative declination, and a short name, after which
  // blanks keep the comet's coordinates in their columns.
  EXPECT_EQ(
      AppulseLine({"M1", 0, 0}, {25, 12, 1998, 0}, 0.5, {23, 59, 59}, {-12, 3, 45}, -5.25, "Hale-Bopp", "C/1995 O1"),
      "M1 1998 12 25     0.50   23:59:59   -12: 3:45   -5.3  Hale-Bopp  C/1995 O1");
}

TEST(EncounterFile, HeaderLines) {
  EXPECT_EQ(kEncounterHeader,
            "Object  Date    Distance(" + std::string(1, '\xF8') + ")   Koordinates      Altitude   Comet");
  EXPECT_EQ(kEncounterSecondLine, std::string(50, ' '));
}

}  // namespace
