// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/star_catalogue.h"

#include <algorithm>
#include <cmath>

#include "astro/constants.h"
#include "platform/bytes.h"
#include "platform/dos.h"
#include "platform/plain_text.h"
#include "platform/record_file.h"

namespace {

// The icosahedron's faces as numbers of its vertices, in the files' order.
constexpr std::array<std::array<int, 3>, 20> kFaces = {{{1, 0, 10}, {0, 1, 9},  {0, 9, 6},   {9, 8, 6},   {0, 7, 10},
                                                        {6, 7, 0},  {7, 6, 3},  {6, 8, 3},   {11, 10, 7}, {7, 3, 11},
                                                        {3, 2, 11}, {2, 3, 8},  {10, 11, 4}, {2, 4, 11},  {5, 4, 2},
                                                        {2, 8, 5},  {4, 1, 10}, {4, 5, 1},   {5, 9, 1},   {8, 9, 5}}};

using Triangle = std::array<Vector3, 3>;

Vector3 Sum(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// With g the golden ratio, a and b satisfy a² + b² = 1 (about 0.851 and 0.526), so all twelve
// vertices lie on the unit sphere. The faces come out in the order of kFaces, which fixes the zone
// numbers of level 0 and, through Divided, those of the finer levels.
std::vector<Triangle> Icosahedron() {
  const double g = (1 + std::sqrt(5.0)) / 2;
  const double b = 1 / std::sqrt(1 + g * g);
  const double a = b * g;
  const std::array<Vector3, 12> v = {{{a, -b, 0},
                                      {a, b, 0},
                                      {-a, b, 0},
                                      {-a, -b, 0},
                                      {0, a, -b},
                                      {0, a, b},
                                      {0, -a, b},
                                      {0, -a, -b},
                                      {-b, 0, a},
                                      {b, 0, a},
                                      {b, 0, -a},
                                      {-b, 0, -a}}};
  std::vector<Triangle> faces;
  for (const auto& [i, j, k] : kFaces)
    faces.push_back({v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)], v[static_cast<std::size_t>(k)]});
  return faces;
}

// Each triangle into four: the corners with the midpoints of their sides,
// then the middle one.
std::vector<Triangle> Divided(const std::vector<Triangle>& triangles) {
  // The order matters, as the files give their star counts by zone number: the children of
  // triangle n are numbers 4n to 4n + 3. Changing it would assign stars to the wrong part of the
  // sky without any error.
  std::vector<Triangle> children;
  children.reserve(triangles.size() * 4);
  for (const auto& [c0, c1, c2] : triangles) {
    // The midpoint of a side lies inside the sphere; normalising lifts it back onto the surface,
    // so that the children are again triangles of unit vectors.
    const Vector3 m01 = Normalised(Sum(c0, c1)), m12 = Normalised(Sum(c1, c2)), m02 = Normalised(Sum(c0, c2));
    children.push_back({c0, m01, m02});
    children.push_back({m01, c1, m12});
    children.push_back({m02, m12, c2});
    children.push_back({m01, m12, m02});
  }
  return children;
}

// Level 0 has the 20 faces themselves and each further level four times as many: 80, 320, 1280.
// The zones are finished in a first pass, with the radius in degrees from the centre to the
// farthest corner; a second pass finds the one plane size that all zones of the level share.
ZoneGrid BuildZones(int level) {
  std::vector<Triangle> triangles = Icosahedron();
  for (int l = 0; l < level; ++l) triangles = Divided(triangles);
  std::vector<StarZone> zones;
  zones.reserve(triangles.size());
  for (const Triangle& t : triangles) {
    StarZone zone{t, TangentFrameAt(Sum(Sum(t[0], t[1]), t[2])), 0};
    for (const Vector3& corner : t) zone.radius = std::max(zone.radius, AngleBetween(zone.plane.centre, corner));
    zones.push_back(zone);
  }
  double size = 0;
  for (const StarZone& zone : zones)
    for (const Vector3& corner : zone.corners) {
      // The corner is a unit vector, so its parts along east and north together give the sine of
      // its angle from the centre, and the other root gives the cosine. Their quotient is the
      // tangent, the corner's distance on the gnomonic plane: a level 0 corner stands 37.38° out,
      // which makes 0.764.
      const double m0 = Dot(corner, zone.plane.east), m1 = Dot(corner, zone.plane.north);
      size = std::max(size, std::sqrt(m0 * m0 + m1 * m1) / std::sqrt(1 - m0 * m0 - m1 * m1));
    }
  return {zones, size};
}

// The files this reader knows, by level, with the versions of their format.
struct KnownFile {
  std::string_view name;
  std::uint32_t record_type, major_version, minor_version;
};
constexpr std::array<KnownFile, kStarLevels> kKnownFiles = {{{"stars_0_0v0_8.cat", 0, 0, 8},
                                                             {"stars_1_0v0_8.cat", 0, 0, 8},
                                                             {"stars_2_0v0_8.cat", 0, 0, 8},
                                                             {"stars_3_1v0_4.cat", 1, 0, 4}}};

// Eight fields of four bytes, as DecodeHeader takes them; the zone counts follow directly.
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t RecordBytes(std::uint32_t record_type) { return record_type == 0 ? 28 : 10; }
// The largest position a record holds: 31 bits in type 0, 19 in type 1.
constexpr double PositionUnits(std::uint32_t record_type) { return record_type == 0 ? 2147483647.0 : 524287.0; }
// The proper motions are in tenths of a milliarcsecond a year.
constexpr double kProperMotionUnit = 0.0001 / 3600 * kRadiansPerDegree;
// The fastest star of the sky, Barnard's, moves 10.4" a year: no star
// strays further than this from its zone in a year.
constexpr double kFastestProperMotion = 10.4 / 3600;
// How far beyond the corners of its zone a star of the files may stand
// (degrees): the files' stars lie within the circle through the corners, a
// few of them a rounding outside the triangle itself.
constexpr double kZoneTolerance = 0.01;

// Needs kHeaderBytes readable bytes at p. The last three fields are signed, since magnitudes can
// lie below zero.
StarFileHeader DecodeHeader(const std::uint8_t* p) {
  return {GetLongword(p),      GetLongword(p + 4), GetLongword(p + 8), GetLongword(p + 12),
          GetLongword(p + 16), GetLongint(p + 20), GetLongint(p + 24), GetLongint(p + 28)};
}

std::string VersionText(const StarFileHeader& h) {
  return "format " + std::to_string(h.record_type) + ", version " + std::to_string(h.major_version) + "." +
         std::to_string(h.minor_version);
}

// The header, refused unless it is one of the versions this reader knows,
// of the level its name gives.
void CheckHeader(const std::string& path, int level, const StarFileHeader& h) {
  if (h.magic != kStarFileMagic) throw CatalogueError(path + " is no Stellarium star catalogue", false);
  const KnownFile& known = kKnownFiles[static_cast<std::size_t>(level)];
  // A version known for any level passes here, whichever level was asked for; the header's own
  // level is compared separately below.
  const bool known_version = std::any_of(kKnownFiles.begin(), kKnownFiles.end(), [&](const KnownFile& k) {
    return h.record_type == k.record_type && h.major_version == k.major_version && h.minor_version == k.minor_version;
  });
  if (!known_version)
    throw CatalogueError(
        path + " is a star catalogue of " + VersionText(h) + ", which orbivex-chart does not read (it reads " +
            std::string(known.name) + " of stellarium-data 0.22, " +
            VersionText({0, known.record_type, known.major_version, known.minor_version, 0, 0, 0, 0}) + ")",
        false);
  // The step count is a divisor when ReadStarFile works out magnitudes, so zero must not get past
  // this point.
  if (h.level != static_cast<std::uint32_t>(level) || h.magnitude_steps <= 0 || h.magnitude_range <= 0)
    throw CatalogueError(path + " is damaged: its header gives level " + std::to_string(h.level) + " and " +
                             std::to_string(h.magnitude_steps) + " magnitude steps",
                         false);
}

// The signed number in the low `count` bits of `bits`.
std::int32_t Signed(std::uint64_t bits, int count) {
  // The mask drops whatever stands above the number, so callers may pass a shifted word as it is.
  // Flipping the sign bit and subtracting it extends the sign: 14 bits all set are 16383, which
  // becomes 8191 and then 8191 - 8192 = -1.
  const std::uint64_t value = bits & ((std::uint64_t{1} << count) - 1);
  const std::uint64_t sign = std::uint64_t{1} << (count - 1);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign));
}

// A record as stored, before any scaling: positions in units of the zone's plane, proper motions
// in units of kProperMotionUnit, the magnitude as a step above the header's minimum. In the short
// records hip stays 0.
struct StarRecord {
  std::uint32_t hip;
  double x0, x1, dx0, dx1;
  int magnitude_step;
};

StarRecord DecodeRecord(std::uint32_t record_type, const std::uint8_t* r) {
  StarRecord record{};
  if (record_type == 0) {
    // Only the low 24 bits are the number; the fourth byte is masked off.
    record.hip = GetLongword(r) & 0xFFFFFF;
    record.x0 = GetLongint(r + 4);
    record.x1 = GetLongint(r + 8);
    record.magnitude_step = r[13];
    record.dx0 = GetLongint(r + 16);
    record.dx1 = GetLongint(r + 20);
  } else {
    // One little-endian string of 80 bits: the first 64, then the last 16.
    std::uint64_t low = 0;
    // Starting from byte 7 leaves byte 0 lowest, whatever the byte order of the machine.
    for (int k = 7; k >= 0; --k) low = low << 8 | r[k];
    const std::uint64_t high = static_cast<std::uint64_t>(r[8]) | static_cast<std::uint64_t>(r[9]) << 8;
    record.x0 = Signed(low, 20);
    record.x1 = Signed(low >> 20, 20);
    record.dx0 = Signed(low >> 40, 14);
    // This number straddles the two words: bits 54 to 63 come from the first, and bits 64 to 67,
    // shifted up by ten, from the second.
    record.dx1 = Signed(low >> 54 | high << 10, 14);
    record.magnitude_step = static_cast<int>(high >> 11) & 0x1F;  // bits 75 to 79
  }
  return record;
}

}  // namespace

// The grids of all levels are built once, at the first call, and live until the program ends, so
// the reference stays valid. The level must be 0 to 3.
const ZoneGrid& ZonesOfLevel(int level) {
  static const std::array<ZoneGrid, kStarLevels> grids = {BuildZones(0), BuildZones(1), BuildZones(2), BuildZones(3)};
  return grids[static_cast<std::size_t>(level)];
}

StarsRead ReadStarFile(const std::string& path, int level, const SkyCap& cap, double limit, double years) {
  RecordFile file(1);
  if (!file.Open(path)) {
    // The error's second argument is true only where no file of that name exists, which lets a
    // caller tell a missing file from an unreadable or damaged one.
    const bool there = FileNameExists(path);
    throw CatalogueError((there ? "cannot read " : "there is no ") + path, !there);
  }
  const std::int64_t size = file.Size();
  std::array<std::uint8_t, kHeaderBytes> header_bytes;
  if (size < static_cast<std::int64_t>(kHeaderBytes))
    throw CatalogueError(path + " is no Stellarium star catalogue: it holds only " +
                             Plural(static_cast<std::size_t>(size), "byte", "bytes"),
                         false);
  file.ReadBlock(header_bytes.data(), kHeaderBytes);
  const StarFileHeader h = DecodeHeader(header_bytes.data());
  CheckHeader(path, level, h);

  const ZoneGrid& grid = ZonesOfLevel(level);
  const std::vector<StarZone>& zones = grid.zones;
  const std::int64_t count_bytes = static_cast<std::int64_t>(zones.size()) * 4;
  if (size < static_cast<std::int64_t>(kHeaderBytes) + count_bytes)
    throw CatalogueError(path + " is damaged: it ends within its zone counts", false);
  std::vector<std::uint8_t> counts(static_cast<std::size_t>(count_bytes));
  file.ReadBlock(counts.data(), static_cast<std::int32_t>(count_bytes));
  const std::size_t record_bytes = RecordBytes(h.record_type);
  // Running totals: counts of 3, 0 and 5 give 0, 3, 3, 8. Entry z is the number of records before
  // zone z, the difference to the next entry is the zone's own count, and the last entry is the
  // total.
  std::vector<std::int64_t> first_record(zones.size() + 1, 0);
  for (std::size_t z = 0; z < zones.size(); ++z) first_record[z + 1] = first_record[z] + GetLongword(&counts[z * 4]);
  const std::int64_t expected = static_cast<std::int64_t>(kHeaderBytes) + count_bytes +
                                first_record.back() * static_cast<std::int64_t>(record_bytes);
  // An exact match of the size ensures that every zone's records lie within the file before any of
  // them is sought.
  if (size != expected)
    throw CatalogueError(path + " is damaged: it holds " + std::to_string(size) +
                             " bytes where its header and zone counts make " + std::to_string(expected),
                         false);

  StarsRead read;
  // The minimum is the brightest magnitude the file can hold, so nothing in it could pass the
  // limit. The return comes after the checks, so a damaged file is still reported.
  if (h.magnitude_minimum / 1000.0 > limit) return read;
  // Plane distance for one position unit: the largest storable position falls on the size shared
  // by the level's zones.
  const double scale = grid.size / PositionUnits(h.record_type);
  // Position units moved over the whole span for one unit of proper motion. Multiplied by scale
  // again below, a stored 1000 (0.1" a year) over 100 years shifts a star by 10".
  const double motion = years * kProperMotionUnit / scale;
  // Widens the zone test for stars that drift into the cap from a zone outside it; years may be
  // negative, hence the absolute value. A century makes about 0.29°.
  const double margin = std::abs(years) * kFastestProperMotion;
  const double least_cosine = std::cos(Radians(cap.radius));
  std::vector<std::uint8_t> records;
  for (std::size_t z = 0; z < zones.size(); ++z) {
    const StarZone& zone = zones[z];
    const std::int64_t n = first_record[z + 1] - first_record[z];
    // A zone is passed over only when its circle, widened by the margin, cannot touch the cap.
    if (n == 0 || AngleBetween(zone.plane.centre, cap.centre) > cap.radius + zone.radius + margin) continue;
    // The farthest a star of the zone stands from its centre on its plane.
    const double reach = std::tan(Radians(zone.radius + kZoneTolerance)) / scale;
    records.resize(static_cast<std::size_t>(n) * record_bytes);
    file.Seek(static_cast<std::int32_t>(static_cast<std::int64_t>(kHeaderBytes) + count_bytes +
                                        first_record[z] * static_cast<std::int64_t>(record_bytes)));
    file.ReadBlock(records.data(), static_cast<std::int32_t>(records.size()));
    for (std::int64_t i = 0; i < n; ++i) {
      const std::uint8_t* bytes = &records[static_cast<std::size_t>(i) * record_bytes];
      const StarRecord r = DecodeRecord(h.record_type, bytes);
      // Blank records, steps beyond the header's count and positions outside the zone's circle are
      // counted and passed over instead of failing the file. The position is tested as stored,
      // before proper motion, which may rightly carry a star out of its zone. Only zones near the
      // cap are examined, so the count does not cover the whole file.
      if (std::all_of(bytes, bytes + record_bytes, [](std::uint8_t b) { return b == 0; }) ||
          r.magnitude_step > h.magnitude_steps || r.x0 * r.x0 + r.x1 * r.x1 > reach * reach) {
        ++read.skipped;
        continue;
      }
      // Header magnitudes are in thousandths: with minimum 2000, range 8000 and 200 steps, step 50
      // gives (2000 + 2000) / 1000 = 4.0.
      const double magnitude =
          (h.magnitude_minimum + static_cast<double>(r.magnitude_step) * h.magnitude_range / h.magnitude_steps) / 1000;
      if (magnitude > limit) continue;
      const Vector3 direction =
          FromTangentPlane(zone.plane, {(r.x0 + r.dx0 * motion) * scale, (r.x1 + r.dx1 * motion) * scale});
      // The cap is tested at the moved position. A larger cosine means a smaller angle, so this
      // saves an arc cosine for each star.
      if (Dot(direction, cap.centre) < least_cosine) continue;
      const RaDec place = RaDecOf(direction);
      read.stars.push_back({r.hip, place.ra, place.dec, magnitude});
    }
  }
  return read;
}

// Prefers the known file, then any other file of the level, so that CheckHeader can say which
// version was found. With neither, the known name is returned and the error on opening names the
// file that is wanted.
std::string StarFilePath(std::string_view folder, int level) {
  const std::string directory = std::string(folder) + "/stars/default/";
  const KnownFile& known = kKnownFiles[static_cast<std::size_t>(level)];
  if (FileNameExists(directory + std::string(known.name))) return directory + std::string(known.name);
  const std::vector<std::string> others = FindFiles(directory, "stars_" + std::to_string(level) + "_*.cat");
  return directory + (others.empty() ? std::string(known.name) : others.front());
}

// All levels are opened even for a bright limit, and an error in one of them ends the whole
// reading. The stars come in order of level and zone, not of brightness.
StarsRead ReadStars(std::string_view folder, const SkyCap& cap, double limit, double years) {
  StarsRead read;
  for (int level = 0; level < kStarLevels; ++level) {
    const StarsRead found = ReadStarFile(StarFilePath(folder, level), level, cap, limit, years);
    read.stars.insert(read.stars.end(), found.stars.begin(), found.stars.end());
    read.skipped += found.skipped;
  }
  return read;
}
