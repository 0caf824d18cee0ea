// SPDX-License-Identifier: GPL-3.0-or-later
// Tiny catalogues in the formats of stellarium-data, made by the tests: a
// handful of stars put into the zones the files would give them, and
// deep-sky objects in a gzip-compressed stream, so that the readers and the
// charts are tested without the package.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/star_catalogue.h"
#include "chart/star_names.h"
#include "chart/tangent_plane.h"
#include "platform/dos.h"
#include "platform/test_doubles.h"

struct TestStar {
  std::uint32_t hip;
  double ra, dec;  // degrees, J2000.0
  double magnitude;
  // Proper motion along the axes of the star's zone, in the files' unit of
  // 0.1 milliarcseconds a year: near a zone's centre east and north.
  double motion_east = 0, motion_north = 0;
};

// The header values of stellarium-data 0.22's files, level by level.
inline StarFileHeader TestStarHeader(int level) {
  constexpr std::array<std::int32_t, kStarLevels> kMinimum = {-2000, 6000, 7500, 9000};
  const bool tycho = level == 3;
  return {kStarFileMagic,
          tycho ? 1u : 0u,
          0,
          tycho ? 4u : 8u,
          static_cast<std::uint32_t>(level),
          kMinimum[static_cast<std::size_t>(level)],
          tycho ? 1500 : 12800,
          tycho ? 30 : 256};
}

inline void PutLongword(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
}

// Sets `count` bits from bit `first` of a record read as one little-endian
// bit string.
inline void PutBits(std::uint8_t* record, int first, int count, std::int64_t value) {
  for (int bit = 0; bit < count; ++bit)
    if ((static_cast<std::uint64_t>(value) >> bit) & 1)
      record[(first + bit) / 8] = static_cast<std::uint8_t>(record[(first + bit) / 8] | 1 << ((first + bit) % 8));
}

// The bytes of a star file of `level` holding `stars`, each in the zone
// whose centre is nearest to it.
inline std::vector<std::uint8_t> StarFileBytes(int level, const std::vector<TestStar>& stars, StarFileHeader header) {
  const ZoneGrid& grid = ZonesOfLevel(level);
  const bool tycho = header.record_type == 1;
  const std::size_t record_bytes = tycho ? 10 : 28;
  const double scale = grid.size / (tycho ? 524287.0 : 2147483647.0);
  std::vector<std::vector<std::uint8_t>> zone_records(grid.zones.size());
  for (const TestStar& star : stars) {
    const Vector3 direction = SkyDirection(star.ra, star.dec);
    std::size_t zone = 0;
    for (std::size_t z = 1; z < grid.zones.size(); ++z)
      if (Dot(grid.zones[z].plane.centre, direction) > Dot(grid.zones[zone].plane.centre, direction)) zone = z;
    const TangentPoint p = *ToTangentPlane(grid.zones[zone].plane, direction);
    const auto x0 = std::llround(p.xi / scale), x1 = std::llround(p.eta / scale);
    const auto step = std::llround((star.magnitude * 1000 - header.magnitude_minimum) * header.magnitude_steps /
                                   header.magnitude_range);
    std::vector<std::uint8_t> r(record_bytes, 0);
    if (tycho) {
      PutBits(r.data(), 0, 20, x0);
      PutBits(r.data(), 20, 20, x1);
      PutBits(r.data(), 40, 14, std::llround(star.motion_east));
      PutBits(r.data(), 54, 14, std::llround(star.motion_north));
      PutBits(r.data(), 75, 5, step);
    } else {
      PutLongword(r, 0, star.hip);
      PutLongword(r, 4, static_cast<std::uint32_t>(x0));
      PutLongword(r, 8, static_cast<std::uint32_t>(x1));
      r[13] = static_cast<std::uint8_t>(step);
      PutLongword(r, 16, static_cast<std::uint32_t>(std::llround(star.motion_east)));
      PutLongword(r, 20, static_cast<std::uint32_t>(std::llround(star.motion_north)));
    }
    zone_records[zone].insert(zone_records[zone].end(), r.begin(), r.end());
  }
  std::vector<std::uint8_t> bytes(32 + 4 * grid.zones.size(), 0);
  const std::array<std::uint32_t, 8> words = {header.magic,
                                              header.record_type,
                                              header.major_version,
                                              header.minor_version,
                                              header.level,
                                              static_cast<std::uint32_t>(header.magnitude_minimum),
                                              static_cast<std::uint32_t>(header.magnitude_range),
                                              static_cast<std::uint32_t>(header.magnitude_steps)};
  for (std::size_t k = 0; k < words.size(); ++k) PutLongword(bytes, 4 * k, words[k]);
  for (std::size_t z = 0; z < grid.zones.size(); ++z) {
    PutLongword(bytes, 32 + 4 * z, static_cast<std::uint32_t>(zone_records[z].size() / record_bytes));
    bytes.insert(bytes.end(), zone_records[z].begin(), zone_records[z].end());
  }
  return bytes;
}

struct TestDeepSkyObject {
  double ra, dec;  // degrees
  double b = 99, v = 99;
  double major = 0, minor = 0;  // degrees
  std::uint32_t orientation = 0;
  std::uint32_t ngc = 0, ic = 0, messier = 0, pgc = 0;
  std::string ced = {};  // ASCII
};

// The serialised catalogue stream, before compression.
class DeepSkyStream {
 public:
  void Word(std::uint32_t w) {
    for (int k = 3; k >= 0; --k) bytes.push_back(static_cast<std::uint8_t>(w >> (8 * k)));
  }
  void Real(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    for (int k = 7; k >= 0; --k) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
  }
  void String(const std::string& ascii) {
    if (ascii.empty()) return Word(0xFFFFFFFF);
    Word(static_cast<std::uint32_t>(2 * ascii.size()));
    for (const char c : ascii) {
      bytes.push_back(0);
      bytes.push_back(static_cast<std::uint8_t>(c));
    }
  }
  void Object(const TestDeepSkyObject& o) {
    Word(1);
    Real(o.ra * M_PI / 180);
    Real(o.dec * M_PI / 180);
    Real(o.b);
    Real(o.v);
    Word(6);
    String("II2m");
    Real(o.major);
    Real(o.minor);
    Word(o.orientation);
    for (int k = 0; k < 6; ++k) Real(0);
    const std::array<std::uint32_t, 14> numbers = {o.ngc, o.ic, o.messier, 0, 0, 0, 0, 0, 0, 0, 0, 0, o.pgc, 0};
    for (const std::uint32_t n : numbers) Word(n);
    String(o.ced);
    Word(0);
    Word(0);
    for (int k = 0; k < 7; ++k) String("");
    for (int k = 0; k < 5; ++k) Word(0);
  }
  std::vector<std::uint8_t> bytes;
};

inline std::vector<std::uint8_t> DeepSkyBytes(const std::vector<TestDeepSkyObject>& objects,
                                              const std::string& version = "3.16") {
  DeepSkyStream s;
  s.String(version);
  s.String("standard");
  for (const TestDeepSkyObject& o : objects) s.Object(o);
  return s.bytes;
}

// `bytes` as a gzip file.
inline void WriteGzipFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  gzFile file = gzopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
  ASSERT_EQ(gzclose(file), Z_OK);
}

// The name and figure files of a test catalogue, as their lines.
struct TestSkyCulture {
  std::string proper_names = "# no names\n";  // star_names.fab
  std::string designations = "";              // name.fab
  std::string figures = "";                   // constellationship.fab
};

inline void WriteText(const std::string& path, const std::string& text) {
  WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A stellarium-data folder below `root` with `stars` in every level's file
// (each star in the file of its magnitude's level), `objects` in the
// deep-sky catalogue and the names and figures of `culture`.
inline std::string WriteTestCatalogues(const std::string& root, const std::vector<TestStar>& stars,
                                       const std::vector<TestDeepSkyObject>& objects,
                                       const TestSkyCulture& culture = {}) {
  const std::string folder = root + "stellarium";
  for (const char* sub :
       {"", "/stars", "/stars/default", "/nebulae", "/nebulae/default", "/skycultures", "/skycultures/western"})
    EXPECT_EQ(::mkdir((folder + sub).c_str(), 0755), 0);
  WriteText(ProperNamesPath(folder), culture.proper_names);
  WriteText(DesignationsPath(folder), culture.designations);
  WriteText(FiguresPath(folder), culture.figures);
  constexpr std::array<double, kStarLevels> kFaintest = {6, 7.5, 9, 11};
  for (int level = 0; level < kStarLevels; ++level) {
    std::vector<TestStar> of_level;
    for (const TestStar& star : stars) {
      const double brighter = level == 0 ? -99 : kFaintest[static_cast<std::size_t>(level) - 1];
      if (star.magnitude > brighter && star.magnitude <= kFaintest[static_cast<std::size_t>(level)])
        of_level.push_back(star);
    }
    WriteFileBytes(StarFilePath(folder, level), StarFileBytes(level, of_level, TestStarHeader(level)));
  }
  WriteGzipFile(folder + "/nebulae/default/catalog.dat", DeepSkyBytes(objects));
  return folder;
}

// XDG_CACHE_HOME and HOME in a scratch folder (`folder`, ending in "/")
// while it lives, so that no test reads or writes the user's own cache; the
// old values come back after.
class ScratchCacheHome {
 public:
  explicit ScratchCacheHome(const std::string& folder) : folder_(folder) {
    for (const char* name : {"XDG_CACHE_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    ::setenv("XDG_CACHE_HOME", cache().c_str(), 1);
    ::setenv("HOME", (folder_ + "home").c_str(), 1);
  }
  ~ScratchCacheHome() {
    for (const auto& [name, value] : saved_)
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
  }
  ScratchCacheHome(const ScratchCacheHome&) = delete;
  ScratchCacheHome& operator=(const ScratchCacheHome&) = delete;
  // $XDG_CACHE_HOME.
  std::string cache() const { return folder_ + "cache"; }

 private:
  std::string folder_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};
