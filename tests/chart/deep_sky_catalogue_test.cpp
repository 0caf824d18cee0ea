// SPDX-License-Identifier: GPL-3.0-or-later
// The deep-sky catalogue: the Messier, NGC and IC objects with their names,
// magnitude, size and orientation; records that cannot be right left out
// and counted; another version or a damaged file refused by name; and the
// installed package's Messier objects.
#include "chart/deep_sky_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "test_catalogues.h"

namespace {

// Writes small catalogues byte by byte into a scratch folder, reads them back with ReadDeepSkyFile
// and checks the entries, the count of skipped records or the CatalogueError thrown. DeepSkyBytes
// lays out the uncompressed records and WriteGzipFile packs them, so a test can damage either
// layer by itself. The members depend on their order: dir must be declared before path, whose
// initialiser asks it for the folder. The last test uses no fixture and reads the installed
// package instead.
class TinyDeepSky : public ::testing::Test {
 protected:
  ScratchDirectory dir;
  std::string path = dir.path() + "catalog.dat";
};

TEST_F(TinyDeepSky, GivesTheMessierNgcAndIcObjects) {
  WriteGzipFile(path, DeepSkyBytes({
                          {130.1, 19.667, 3.46, 3.1, 1.1667, 0, 90, 2632, 0, 44},
                          {130.4, 19.1, 99, 99, 0, 0, 0, 0, 2388},  // IC, no magnitude, no size
                          {131.0, 20.0, 14.2, 99, 0.02, 0.01, 35, 2672, 0, 0, 24766, "53"},  // B only
                          {130.5, 19.5, 15, 14, 0.01, 0.01, 0, 0, 0, 0, 24000},              // PGC alone: not drawn
                          {250.42, 36.46, 6.4, 5.8, 0.33, 0, 0, 6205, 0, 13},                // far away
                      }));
  const DeepSkyCatalogue catalogue = ReadDeepSkyFile(path);
  // Five records go in and four entries come out, yet nothing counts as skipped: a record known by
  // its PGC number alone is passed over, not judged wrong.
  EXPECT_EQ(catalogue.skipped, 0u);
  const std::vector<DeepSkyEntry>& found = catalogue.entries;
  ASSERT_EQ(found.size(), 4u);
  // The Messier name comes before the NGC one; code that looks at names.front() relies on this
  // order.
  EXPECT_EQ(found[0].names, (std::vector<std::string>{"M 44", "NGC 2632"}));
  EXPECT_NEAR(found[0].ra, 130.1, 1e-9);
  EXPECT_NEAR(found[0].dec, 19.667, 1e-9);
  EXPECT_EQ(found[0].magnitude, 3.1);
  EXPECT_EQ(found[0].major_axis, 1.1667);
  EXPECT_EQ(found[0].orientation, 90);
  EXPECT_EQ(found[1].names, (std::vector<std::string>{"IC 2388"}));
  // A magnitude of 99 in the file means none is known, and with both at 99 the optional stays
  // empty.
  EXPECT_FALSE(found[1].magnitude.has_value());
  EXPECT_EQ(found[2].names, (std::vector<std::string>{"NGC 2672", "PGC 24766", "Ced 53"}));
  // The second magnitude is 99 here, so the first, 14.2, is taken; the first entry had both, 3.46
  // and 3.1, and gave the second.
  EXPECT_EQ(found[2].magnitude, 14.2);
  EXPECT_EQ(found[2].orientation, 35);
  EXPECT_EQ(found[3].names, (std::vector<std::string>{"M 13", "NGC 6205"}));
}

TEST_F(TinyDeepSky, LeavesOutAndCountsTheRecordsThatCannotBeRight) {
  const double nan = std::nan(""), inf = INFINITY;
  WriteGzipFile(path, DeepSkyBytes({
                          {130.1, 19.667, 3.46, -inf, 1.1667, 0, 90, 2632, 0, 44},  // a magnitude of -inf
                          {130.2, 19.6, 1e38, 99, 0.1, 0.1, 0, 2600},               // a B magnitude of 1e38
                          {nan, 19.6, 12, 12, 0.1, 0.1, 0, 2601},                   // no place
                          {130.2, 120, 12, 12, 0.1, 0.1, 0, 2602},                  // beyond the pole
                          {130.2, 19.6, 12, 12, 1000, 0.1, 0, 2603},                // larger than the sky
                          {130.2, 19.6, 12, 12, 0.1, nan, 0, 2604},                 // no minor axis
                          {130.3, 19.5, 99, 12.5, 0.2, 0.1, static_cast<std::uint32_t>(-87), 2605},
                      }));
  // The last record alone is sound. Its angle of -87 is stored unsigned as 4294967209, and must
  // come out as 360 - 87 = 273 rather than have the record left out.
  const DeepSkyCatalogue catalogue = ReadDeepSkyFile(path);
  EXPECT_EQ(catalogue.skipped, 6u);
  ASSERT_EQ(catalogue.entries.size(), 1u);
  EXPECT_EQ(catalogue.entries[0].names, std::vector<std::string>{"NGC 2605"});
  EXPECT_EQ(catalogue.entries[0].magnitude, 12.5);
  // A small negative angle, as a few objects of the package have.
  EXPECT_EQ(catalogue.entries[0].orientation, 273);
}

TEST_F(TinyDeepSky, RefusesWhatItCannotReadByName) {
  const std::vector<std::uint8_t> good = DeepSkyBytes({{130.1, 19.667, 3.46, 3.1, 1.1667, 0, 90, 2632, 0, 44}});
  std::vector<std::uint8_t> long_string = good;
  // Counted from the end: 5 + 7 + 2 fields of four bytes, then the four of the length itself, so
  // the byte at size - 60 is the length's first. A change to the fields DeepSkyBytes writes after
  // it moves this offset.
  long_string[long_string.size() - 4 * 5 - 4 * 7 - 4 * 2 - 4] = 0x7F;  // the length of Ced
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool gzip;
    const char* says;
  };
  // The bytes are those before compression: the cut stream is a sound gzip file whose content ends
  // six bytes early, unlike the file cut after compression further down.
  const std::vector<Case> cases = {
      {"another version", DeepSkyBytes({}, "3.17"), true, "version \"3.17\""},
      {"a cut stream", {good.begin(), good.end() - 6}, true, "is damaged"},
      {"a string too long", long_string, true, "is damaged"},
      {"not compressed", good, false, "is damaged"},
  };
  for (const Case& c : cases) {
    if (c.gzip)
      WriteGzipFile(path, c.bytes);
    else
      WriteFileBytes(path, c.bytes);
    try {
      ReadDeepSkyFile(path);
      // Reached only if nothing was thrown; ADD_FAILURE does not end the test, so the remaining
      // cases still run.
      ADD_FAILURE() << c.what << " was read";
    } catch (const CatalogueError& error) {
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << c.what << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.what << ": " << error.what();
      // The flag tells a file that is there but unreadable from one that is absent, which the last
      // case checks the other way round.
      EXPECT_FALSE(error.missing);
    }
  }
  // A gzip file cut short.
  WriteGzipFile(path, good);
  std::vector<std::uint8_t> compressed = ReadFileBytes(path);
  compressed.resize(compressed.size() / 2);
  WriteFileBytes(path, compressed);
  EXPECT_THROW(ReadDeepSkyFile(path), CatalogueError);
  try {
    ReadDeepSkyFile(dir.path() + "none.dat");
    ADD_FAILURE() << "a missing file was read";
  } catch (const CatalogueError& error) {
    EXPECT_TRUE(error.missing);
  }
}

TEST(InstalledDeepSkyCatalogue, HoldsTheMessierObjects) {
  const std::string path = DeepSkyFilePath(kStellariumFolder);
  if (!FileNameExists(path)) GTEST_SKIP() << "stellarium-data is not installed";
  const DeepSkyCatalogue catalogue = ReadDeepSkyFile(path);
  EXPECT_EQ(catalogue.skipped, 0u);
  const std::vector<DeepSkyEntry>& all = catalogue.entries;
  // Counts by the first name alone, so it holds only while the Messier name leads the list.
  EXPECT_EQ(
      std::count_if(all.begin(), all.end(), [](const DeepSkyEntry& e) { return e.names.front().starts_with("M "); }),
      110);
  const auto m44 =
      std::find_if(all.begin(), all.end(), [](const DeepSkyEntry& e) { return e.names.front() == "M 44"; });
  // Ends the test here if M 44 is not found, since the lines below dereference the iterator.
  ASSERT_NE(m44, all.end());
  EXPECT_EQ(m44->names[1], "NGC 2632");
  EXPECT_NEAR(m44->ra, 130.1, 0.01);
  EXPECT_NEAR(m44->dec, 19.667, 0.01);
  // The axis is kept in degrees: 1.1667 * 60 is 70 arcminutes.
  EXPECT_NEAR(m44->major_axis * 60, 70, 1);
}

}  // namespace
