// SPDX-License-Identifier: GPL-3.0-or-later
// The star catalogue: stars come back where they were put, moved by their
// proper motions, from the zones of the field only; a file of another
// version or a damaged one is refused by name; and the installed package
// gives the check values read off its files.
#include "chart/star_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "test_catalogues.h"

namespace {

constexpr double kArcsecond = 1.0 / 3600;

// The sky within `radius` degrees of (ra, dec).
SkyCap CapAt(double ra, double dec, double radius) { return {SkyDirection(ra, dec), radius}; }

const CatalogueStar* FindHip(const std::vector<CatalogueStar>& stars, std::uint32_t hip) {
  const auto at = std::find_if(stars.begin(), stars.end(), [&](const CatalogueStar& s) { return s.hip == hip; });
  return at == stars.end() ? nullptr : &*at;
}

double RaOffset(double ra, double reference) {
  double d = ra - reference;
  return d - 360 * std::round(d / 360);
}

TEST(StarZones, CoverTheSkyLevelByLevel) {
  for (int level = 0; level < kStarLevels; ++level) {
    const ZoneGrid& grid = ZonesOfLevel(level);
    ASSERT_EQ(grid.zones.size(), 20u << (2 * level));
    // Children share their parent's corners: the first child of zone 0 keeps its corner 0.
    if (level > 0) {
      const Vector3 a = grid.zones[0].corners[0], b = ZonesOfLevel(level - 1).zones[0].corners[0];
      EXPECT_LT(AngleBetween(a, b), 1e-9);
    }
  }
  // A zone is about 63 degrees across at level 0 and half as much a level down.
  EXPECT_NEAR(ZonesOfLevel(0).zones[0].radius, 37.377, 0.001);
  EXPECT_NEAR(ZonesOfLevel(3).zones[0].radius, 5.09, 0.4);
}

class TinyCatalogue : public ::testing::Test {
 protected:
  ScratchDirectory dir;
  std::string Write(int level, const std::vector<TestStar>& stars) {
    return WriteBytes(level, StarFileBytes(level, stars, TestStarHeader(level)));
  }
  std::string WriteBytes(int level, const std::vector<std::uint8_t>& bytes) {
    const std::string path = dir.path() + "stars_" + std::to_string(level) + ".cat";
    WriteFileBytes(path, bytes);
    return path;
  }
};

TEST_F(TinyCatalogue, GivesBackEachStarWhereItWasPut) {
  // A star each in zones far apart, near a pole and at RA 0 h; level 0 keeps
  // Hipparcos numbers, level 3 none, with coarser positions.
  const std::vector<TestStar> bright = {
      {32349, 101.2872, -16.7161, -1.45}, {11767, 37.9546, 89.2641, 1.95}, {1, 0.001, 0.0, 5.5}};
  const std::vector<TestStar> faint = {{0, 130.11, 19.98, 9.85}, {0, 359.999, -45.0, 10.45}};
  for (const auto& [level, stars] : {std::pair{0, bright}, std::pair{3, faint}}) {
    const std::string path = Write(level, stars);
    for (const TestStar& star : stars) {
      const std::vector<CatalogueStar> read = ReadStarFile(path, level, CapAt(star.ra, star.dec, 0.5), 11, 0).stars;
      ASSERT_EQ(read.size(), 1u) << path << " near " << star.ra << " " << star.dec;
      EXPECT_EQ(read[0].hip, star.hip);
      EXPECT_NEAR(RaOffset(read[0].ra, star.ra) * std::cos(star.dec * M_PI / 180), 0, 0.05 * kArcsecond);
      EXPECT_NEAR(read[0].dec, star.dec, 0.05 * kArcsecond);
      EXPECT_NEAR(read[0].magnitude, star.magnitude, 1e-9);
    }
  }
}

TEST_F(TinyCatalogue, KeepsTheStarsOfTheCapDownToTheLimit) {
  const std::string path =
      Write(0, {{10, 150, 20, 4.0}, {11, 151.5, 20, 5.0}, {12, 150, 23, 3.0}, {13, 150, 20.5, 5.9}});
  std::vector<std::uint32_t> hips;
  for (const CatalogueStar& s : ReadStarFile(path, 0, CapAt(150, 20, 2), 5.0, 0).stars) hips.push_back(s.hip);
  std::sort(hips.begin(), hips.end());
  EXPECT_EQ(hips, (std::vector<std::uint32_t>{10, 11}));
  // A level whose stars are all fainter than the limit gives none.
  EXPECT_TRUE(ReadStarFile(Write(3, {{0, 150, 20, 9.5}}), 3, CapAt(150, 20, 2), 8.5, 0).stars.empty());
}

TEST_F(TinyCatalogue, MovesStarsByTheirProperMotions) {
  // 1" a year north and 0.5" east, in the files' unit of 0.1 mas a year,
  // for a star at the centre of its level-0 zone, where the zone's axes are
  // north and east.
  const Vector3 centre = ZonesOfLevel(0).zones[5].plane.centre;
  const RaDec at = RaDecOf(centre);
  const std::string path = Write(0, {{7, at.ra, at.dec, 4.0, 5000, 10000}});
  for (const double years : {-100.0, 0.0, 250.0}) {
    const std::vector<CatalogueStar> read = ReadStarFile(path, 0, CapAt(at.ra, at.dec, 1), 11, years).stars;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_NEAR(read[0].dec - at.dec, years * kArcsecond, 0.01 * kArcsecond) << years;
    EXPECT_NEAR(RaOffset(read[0].ra, at.ra) * std::cos(at.dec * M_PI / 180), years * 0.5 * kArcsecond,
                0.01 * kArcsecond)
        << years;
  }
}

TEST_F(TinyCatalogue, LeavesOutAndCountsTheRecordsThatCannotBeRight) {
  // Four stars of one zone; all but the last are then damaged in place.
  const std::vector<TestStar> stars = {
      {1, 150, 20, 4.0}, {2, 150.1, 20, 4.5}, {3, 150.2, 20, 5.0}, {4, 150.3, 20, 5.5}};
  struct Case {
    const char* what;
    int level;
    std::size_t record;
    struct Field {
      int first, count;
      std::int64_t value;
    };
    std::vector<Field> fields;  // none: the record zeroed
  };
  // The largest positions the fields hold put the star at 1.4 times the
  // reach of the farthest corner of any zone.
  const std::vector<Case> cases = {
      {"a Hipparcos record of zero bytes", 0, 0, {}},
      {"a Hipparcos star far outside its zone", 0, 1, {{32, 32, 0x7FFFFFFF}, {64, 32, 0x7FFFFFFF}}},
      {"a Tycho-2 record of zero bytes", 3, 0, {}},
      {"a Tycho-2 star far outside its zone", 3, 1, {{0, 20, 0x7FFFF}, {20, 20, 0x7FFFF}}},
      {"a Tycho-2 magnitude step beyond the header's steps", 3, 2, {{75, 5, 31}}},
  };
  for (const Case& c : cases) {
    std::vector<TestStar> of_level = stars;
    if (c.level == 3)
      for (TestStar& star : of_level) star = {0, star.ra, star.dec, star.magnitude + 5};
    std::vector<std::uint8_t> bytes = StarFileBytes(c.level, of_level, TestStarHeader(c.level));
    const std::size_t record_bytes = c.level == 0 ? 28 : 10;
    std::uint8_t* record = &bytes[32 + 4 * ZonesOfLevel(c.level).zones.size() + c.record * record_bytes];
    if (c.fields.empty()) std::fill(record, record + record_bytes, 0);
    for (const auto& [first, count, value] : c.fields) {
      PutBits(record, first, count, -1);
      for (int bit = first; bit < first + count; ++bit) record[bit / 8] ^= static_cast<std::uint8_t>(1 << bit % 8);
      PutBits(record, first, count, value);
    }
    const StarsRead read = ReadStarFile(WriteBytes(c.level, bytes), c.level, CapAt(150, 20, 10), 11, 0);
    EXPECT_EQ(read.skipped, 1u) << c.what;
    ASSERT_EQ(read.stars.size(), 3u) << c.what;
    for (const CatalogueStar& star : read.stars) EXPECT_NEAR(star.dec, 20, 1e-4) << c.what;
  }
}

TEST_F(TinyCatalogue, RefusesWhatItCannotReadByName) {
  const std::vector<std::uint8_t> good = StarFileBytes(3, {{0, 150, 20, 9.5}}, TestStarHeader(3));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  std::vector<Case> cases;
  StarFileHeader newer = TestStarHeader(3);
  newer.minor_version = 5;
  cases.push_back({"a newer version", StarFileBytes(3, {{0, 150, 20, 9.5}}, newer), "format 1, version 0.5"});
  std::vector<std::uint8_t> other = good;
  other[0] ^= 0xFF;
  cases.push_back({"another kind of file", other, "is no Stellarium star catalogue"});
  cases.push_back({"a cut file", {good.begin(), good.end() - 3}, "is damaged"});
  cases.push_back({"cut within the counts", {good.begin(), good.begin() + 40}, "is damaged"});
  cases.push_back({"a header alone", {good.begin(), good.begin() + 20}, "is no Stellarium star catalogue"});
  StarFileHeader wrong_level = TestStarHeader(3);
  wrong_level.level = 2;
  cases.push_back({"the level of another name", StarFileBytes(3, {}, wrong_level), "is damaged"});
  for (const Case& c : cases) {
    const std::string path = WriteBytes(3, c.bytes);
    try {
      ReadStarFile(path, 3, CapAt(150, 20, 2), 11, 0);
      ADD_FAILURE() << c.what << " was read";
    } catch (const CatalogueError& error) {
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << c.what << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.what << ": " << error.what();
      EXPECT_FALSE(error.missing) << c.what;
    }
  }
  try {
    ReadStars(dir.path() + "nothing", CapAt(150, 20, 2), 11, 0);
    ADD_FAILURE() << "a missing catalogue was read";
  } catch (const CatalogueError& error) {
    EXPECT_TRUE(error.missing) << error.what();
  }
}

// The installed stellarium-data, when it is there: the values read off its files.
TEST(InstalledStarCatalogue, GivesTheCheckValues) {
  if (!FileNameExists(StarFilePath(kStellariumFolder, 3))) GTEST_SKIP() << "stellarium-data is not installed";
  const double ra = 150, dec = 20;  // 10 h 00 m, +20 deg
  const StarsRead read = ReadStars(kStellariumFolder, CapAt(ra, dec, 2), 10.5, 0);
  const std::vector<CatalogueStar>& stars = read.stars;
  EXPECT_EQ(read.skipped, 0u);
  const CatalogueStar* hip48977 = FindHip(stars, 48977);
  ASSERT_NE(hip48977, nullptr);
  EXPECT_NEAR(hip48977->ra, 149.8672, 0.0001);
  EXPECT_NEAR(hip48977->dec, 21.3215, 0.0001);
  EXPECT_NEAR(hip48977->magnitude, 6.70, 1e-9);
  EXPECT_EQ(std::count_if(stars.begin(), stars.end(), [](const CatalogueStar& s) { return s.magnitude < 9.0; }), 22);
  EXPECT_EQ(stars.size(), 106u);

  // Barnard's star moves 10.3" a year to the north and 0.8" to the west
  // (Hipparcos: 10.36" and -0.80").
  const auto barnard = [](double years) {
    const std::vector<CatalogueStar> near = ReadStars(kStellariumFolder, CapAt(269.452, 4.693, 1), 10, years).stars;
    const CatalogueStar* star = FindHip(near, 87937);
    EXPECT_NE(star, nullptr) << years;
    return star == nullptr ? CatalogueStar{} : *star;
  };
  const CatalogueStar then = barnard(0), later = barnard(100);
  EXPECT_NEAR(then.magnitude, 9.5, 0.06);
  EXPECT_NEAR((later.dec - then.dec) * 3600 / 100, 10.36, 0.05);
  EXPECT_NEAR(RaOffset(later.ra, then.ra) * std::cos(then.dec * M_PI / 180) * 3600 / 100, -0.80, 0.1);
}

}  // namespace
