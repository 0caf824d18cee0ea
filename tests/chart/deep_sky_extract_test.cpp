// SPDX-License-Identifier: GPL-3.0-or-later
// The extract of the deep-sky catalogue in the cache folder: made by the
// first read, read instead of the catalogue until the catalogue file
// changes, made again when it is damaged, never in the way where it cannot
// be written, whole for runs at the same time; and the folder found by the
// XDG rule.
#include "chart/deep_sky_extract.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "chart/tangent_plane.h"
#include "platform/dos.h"
#include "test_catalogues.h"

namespace {

const SkyCap kBeehive = {SkyDirection(130.1, 19.667), 3};
const std::vector<TestDeepSkyObject> kObjects = {
    {130.1, 19.667, 3.46, 3.1, 1.1667, 0, 90, 2632, 0, 44},
    {130.4, 19.1, 99, 99, 0, 0, 0, 0, 2388},
    {250.42, 36.46, 6.4, 5.8, 0.33, 0, 0, 6205, 0, 13},  // far from the Beehive
};

std::vector<std::string> FirstNames(const DeepSkyCatalogue& catalogue) {
  std::vector<std::string> names;
  for (const DeepSkyEntry& entry : catalogue.entries) names.push_back(entry.names.front());
  return names;
}

class DeepSkyExtract : public ::testing::Test {
 protected:
  DeepSkyExtract() { WriteGzipFile(catalogue, DeepSkyBytes(kObjects)); }
  DeepSkyCatalogue Read() { return ReadDeepSkyObjects(catalogue, kBeehive, cache); }
  std::vector<std::uint8_t> Extract() { return ReadFileBytes(DeepSkyExtractPath(cache)); }
  ScratchDirectory dir;
  std::string catalogue = dir.path() + "catalog.dat";
  std::string cache = dir.path() + "cache/orbivex";
};

TEST_F(DeepSkyExtract, IsReadInsteadOfTheCatalogueUntilTheCatalogueChanges) {
  EXPECT_EQ(FirstNames(Read()), (std::vector<std::string>{"M 44", "IC 2388"}));
  const std::vector<std::uint8_t> made = Extract();
  ASSERT_FALSE(made.empty());
  struct stat folder;
  ASSERT_EQ(::stat(cache.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  // The catalogue made unreadable in place, its size and time kept: the
  // extract alone gives the objects now, as it does those of another field.
  struct stat before;
  ASSERT_EQ(::stat(catalogue.c_str(), &before), 0);
  WriteFileBytes(catalogue, std::vector<std::uint8_t>(static_cast<std::size_t>(before.st_size), 'x'));
  const std::array<timespec, 2> times = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, catalogue.c_str(), times.data(), 0), 0);
  EXPECT_EQ(FirstNames(Read()), (std::vector<std::string>{"M 44", "IC 2388"}));
  EXPECT_EQ(FirstNames(ReadDeepSkyObjects(catalogue, {SkyDirection(250, 36), 2}, cache)),
            std::vector<std::string>{"M 13"});

  // A new catalogue: read, and the extract made again from it.
  WriteGzipFile(catalogue, DeepSkyBytes({{130.5, 19.5, 99, 12, 0.1, 0.1, 0, 2625}}));
  EXPECT_EQ(FirstNames(Read()), std::vector<std::string>{"NGC 2625"});
  EXPECT_NE(Extract(), made);
  EXPECT_EQ(FindFiles(cache + "/", "*"), std::vector<std::string>{"deep-sky-objects.extract"});
}

TEST_F(DeepSkyExtract, OneThatCannotBeReadIsMadeAgain) {
  Read();
  const std::vector<std::uint8_t> made = Extract();
  std::vector<std::uint8_t> cut(made.begin(), made.end() - 1), longer = made, foreign = made, wild = made;
  longer.push_back(0);
  foreign[0] = 'X';
  wild[wild.size() - 65 + 7] = 0xFF;  // the right ascension of the last object, M 13, far beyond 360
  for (const auto& [what, bytes] : {std::pair{"cut", cut},
                                    {"longer", longer},
                                    {"another file", foreign},
                                    {"a value out of range", wild},
                                    {"empty", std::vector<std::uint8_t>{}}}) {
    WriteFileBytes(DeepSkyExtractPath(cache), bytes);
    EXPECT_EQ(FirstNames(Read()), (std::vector<std::string>{"M 44", "IC 2388"})) << what;
    EXPECT_EQ(Extract(), made) << what;
  }
}

TEST_F(DeepSkyExtract, WhereNoneCanBeKeptTheCatalogueIsRead) {
  WriteFileBytes(dir.path() + "file", {'x'});
  for (const std::string& folder : {dir.path() + "file/orbivex", std::string()})
    EXPECT_EQ(FirstNames(ReadDeepSkyObjects(catalogue, kBeehive, folder)),
              (std::vector<std::string>{"M 44", "IC 2388"}))
        << folder;
  EXPECT_EQ(FindFiles(dir.path(), "*"), (std::vector<std::string>{"catalog.dat", "file"}));
  try {
    ReadDeepSkyObjects(dir.path() + "none.dat", kBeehive, cache);
    ADD_FAILURE() << "a missing catalogue was read";
  } catch (const CatalogueError& error) {
    EXPECT_TRUE(error.missing) << error.what();
  }
}

TEST_F(DeepSkyExtract, RunsAtTheSameTimeEachFindAWholeOne) {
  constexpr int kRuns = 6;
  std::vector<pid_t> runs;
  for (int k = 0; k < kRuns; ++k) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool right = false;
      try {
        right = FirstNames(Read()) == std::vector<std::string>{"M 44", "IC 2388"};
      } catch (...) {
      }
      ::_exit(right ? 0 : 1);
    }
    runs.push_back(pid);
  }
  for (const pid_t pid : runs) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(FindFiles(cache + "/", "*"), std::vector<std::string>{"deep-sky-objects.extract"});
  const std::vector<std::uint8_t> kept = Extract();
  EXPECT_EQ(FirstNames(Read()), (std::vector<std::string>{"M 44", "IC 2388"}));
  EXPECT_EQ(Extract(), kept);
}

TEST(ChartCacheFolder, FollowsTheXdgRule) {
  ScratchDirectory dir;
  const ScratchCacheHome home(dir.path());
  EXPECT_EQ(ChartCacheFolder(), home.cache() + "/orbivex");
  ::setenv("XDG_CACHE_HOME", "relative/cache", 1);
  EXPECT_EQ(ChartCacheFolder(), dir.path() + "home/.cache/orbivex");
  ::unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(ChartCacheFolder(), dir.path() + "home/.cache/orbivex");
  ::unsetenv("HOME");
  EXPECT_EQ(ChartCacheFolder(), "");
}

}  // namespace
