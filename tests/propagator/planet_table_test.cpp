// SPDX-License-Identifier: GPL-3.0-or-later
// The planets' table that the build made: how closely it follows the
// theories it was made from, and how a damaged file is refused.
#include "propagator/planet_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "propagator/planet_series.h"

namespace {

constexpr double kKilometresPerAu = 149597870.7;

const PlanetTable& Installed() {
  const PlanetTable* table = InstalledPlanetTable();
  if (table == nullptr) throw std::runtime_error(PlanetTableProblem());
  return *table;
}

double Kilometres(const Vector3& a, const Vector3& b) {
  return Length({a.x - b.x, a.y - b.y, a.z - b.z}) * kKilometresPerAu;
}

// Within 15 km of VSOP87 everywhere: at the ends of blocks, where two blocks
// meet, and between, over the whole span.
TEST(PlanetTable, FollowsTheTheoriesWithin15Kilometres) {
  const PlanetTable& table = Installed();
  for (int p = 0; p < kPlanetCount; ++p) {
    SCOPED_TRACE(p);
    double worst = 0;
    for (int i = 0; i <= 40; ++i) {
      // Spread over the span, no two at the same place in their blocks.
      const double mjd = kTableFirstMjd + (kTableDays - 1e-6) * (i + 0.37 * (i % 7) / 7.0) / 40.5;
      worst = std::max(worst, Kilometres(table.PlanetAt(p, mjd), PlanetFromSeries(p, mjd)));
    }
    EXPECT_LT(worst, 15);
    for (const double mjd :
         {kTableFirstMjd, BlockStart(p, 1), BlockStart(p, BlockCount(p) / 2), kTableFirstMjd + kTableDays})
      EXPECT_LT(Kilometres(table.PlanetAt(p, mjd), PlanetFromSeries(p, mjd)), 0.001) << mjd;
  }
}

// The installed table is the build's, the same every time it is made.
TEST(PlanetTable, IsTheSeriesOfTheBuild) {
  const PlanetTable& table = Installed();
  std::size_t offset = 0;
  for (int p = 0; p < kPlanetCount; ++p) {
    const std::size_t block_size =
        static_cast<std::size_t>(3 * kPlanetLayout[static_cast<std::size_t>(p)].coefficients);
    const int block = BlockCount(p) - 7;
    const std::vector<double> made = SeriesBlock(p, block);
    ASSERT_EQ(made.size(), block_size);
    for (std::size_t i = 0; i < block_size; ++i)
      EXPECT_EQ(table.Coefficients()[offset + static_cast<std::size_t>(block) * block_size + i], made[i]) << p;
    offset += static_cast<std::size_t>(BlockCount(p)) * block_size;
  }
  EXPECT_EQ(offset, PlanetTable::CoefficientCount());
}

TEST(PlanetTable, CoversItsSpanWithBothEnds) {
  EXPECT_TRUE(PlanetTable::Covers(kTableFirstMjd));
  EXPECT_TRUE(PlanetTable::Covers(kTableFirstMjd + kTableDays));
  EXPECT_FALSE(PlanetTable::Covers(kTableFirstMjd - 1e-6));
  EXPECT_FALSE(PlanetTable::Covers(kTableFirstMjd + kTableDays + 1e-6));
  EXPECT_FALSE(PlanetTable::Covers(NAN));
  // 1900 January 1 to 2100 December 31 at least.
  EXPECT_LE(kTableFirstMjd, 15020);
  EXPECT_GE(kTableFirstMjd + kTableDays, 88433);
}

TEST(PlanetTable, ReadsItsBytesBackAndRefusesThemDamaged) {
  const std::string bytes = PlanetTableBytes(Installed());
  const std::optional<PlanetTable> read = ReadPlanetTableBytes(bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Coefficients(), Installed().Coefficients());

  const std::size_t heading = bytes.find('\n') + 1;
  std::string nan = bytes;
  nan.replace(heading + 8 * 1000, 8, std::string("\0\0\0\0\0\0\xf8\x7f", 8));
  std::string other_layout = bytes;
  other_layout[heading - 2] = '9';
  for (const std::string& damaged :
       {bytes.substr(0, bytes.size() - 1), bytes + '\0', nan, other_layout, std::string(), bytes.substr(heading)})
    EXPECT_FALSE(ReadPlanetTableBytes(damaged).has_value()) << damaged.size();
}

}  // namespace
