// SPDX-License-Identifier: GPL-3.0-or-later
#include "propagator/planet_table.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <utility>

#include "platform/installed_data.h"

namespace {

// The coefficients of one planet's blocks before those of the next.
constexpr std::array<std::size_t, kPlanetCount + 1> PlanetOffsets() {
  std::array<std::size_t, kPlanetCount + 1> offsets{};
  for (int p = 0; p < kPlanetCount; ++p) {
    const ChebyshevLayout& layout = kPlanetLayout[static_cast<std::size_t>(p)];
    offsets[static_cast<std::size_t>(p) + 1] =
        offsets[static_cast<std::size_t>(p)] + static_cast<std::size_t>(BlockCount(p) * 3 * layout.coefficients);
  }
  return offsets;
}

constexpr std::array<std::size_t, kPlanetCount + 1> kOffsets = PlanetOffsets();

// Names the layout, so that a table of another one is never read as this.
std::string Heading() {
  // Appended piece by piece: g++ 12 takes a chain of + for an overlapping copy.
  std::string heading = "ORBIVEX planets: MJD ";
  heading += std::to_string(static_cast<int>(kTableFirstMjd));
  heading += " + ";
  heading += std::to_string(kTableDays);
  heading += " days TT, AU, J2000 equator, x y z of each term; days x terms";
  for (const ChebyshevLayout& layout : kPlanetLayout) {
    heading += ' ';
    heading += std::to_string(layout.block_days);
    heading += 'x';
    heading += std::to_string(layout.coefficients);
  }
  heading += '\n';
  return heading;
}

}  // namespace

std::size_t PlanetTable::CoefficientCount() { return kOffsets.back(); }

bool PlanetTable::Covers(double mjd) { return mjd >= kTableFirstMjd && mjd <= kTableFirstMjd + kTableDays; }

namespace {

constexpr int kMostCoefficients = 10;

// The planets of one block length and number of terms, which share the
// place of an instant in their blocks: they stand one after another in the
// layout.
struct Group {
  int first, count;
  int block_days, terms;
  constexpr int Lanes() const { return 3 * count; }
};
constexpr std::array<Group, 4> kGroups = {{{0, 1, 16, 10}, {1, 2, 32, 10}, {3, 1, 64, 10}, {4, 4, 64, 8}}};

constexpr bool GroupsFitTheLayout() {
  int planet = 0;
  for (const Group& group : kGroups)
    for (int i = 0; i < group.count; ++i, ++planet)
      if (kPlanetLayout[static_cast<std::size_t>(planet)].block_days != group.block_days ||
          kPlanetLayout[static_cast<std::size_t>(planet)].coefficients != group.terms)
        return false;
  return planet == kPlanetCount;
}
static_assert(GroupsFitTheLayout());

constexpr std::size_t GroupOf(int planet) {
  std::size_t g = 0;
  while (planet >= kGroups[g].first + kGroups[g].count) ++g;
  return g;
}

// Where an instant falls in the blocks of one length: the block and the
// Chebyshev polynomials T_0 .. T_9 at its place in the block.
struct BlockPlace {
  int block = 0;
  std::array<double, kMostCoefficients> t{};
};

template <int block_days>
BlockPlace PlaceOf(double days) {
  BlockPlace place;
  // The last instant of the table belongs to the last block. Block lengths
  // are powers of two, so the quotient is exact.
  constexpr double kPerDay = 1.0 / block_days;
  place.block = std::min(static_cast<int>(days * kPerDay), kTableDays / block_days - 1);
  const double x = 2 * (days * kPerDay - place.block) - 1;
  place.t[0] = 1;
  place.t[1] = x;
  for (std::size_t k = 2; k < place.t.size(); ++k) place.t[k] = 2 * x * place.t[k - 1] - place.t[k - 2];
  return place;
}

BlockPlace PlaceOf(int block_days, double days) {
  static_assert(kGroups[0].block_days == 16 && kGroups[1].block_days == 32 && kGroups[2].block_days == 64 &&
                kGroups[3].block_days == 64);
  return block_days == 16 ? PlaceOf<16>(days) : block_days == 32 ? PlaceOf<32>(days) : PlaceOf<64>(days);
}

// The series of every coordinate of a group's planets at once, term by
// term: all x first, then all y and all z, side by side and their number
// known to the compiler, which takes two of them in one instruction.
template <int count, int terms>
void GroupSums(const double* c, const BlockPlace& place, int first, PlanetPositions& out) {
  constexpr int lanes = 3 * count;
  std::array<double, lanes> sum{};
  for (int k = 0; k < terms; ++k) {
    const double t = place.t[static_cast<std::size_t>(k)];
    for (int l = 0; l < lanes; ++l) sum[static_cast<std::size_t>(l)] += c[k * lanes + l] * t;
  }
  for (int i = 0; i < count; ++i) {
    const auto p = static_cast<std::size_t>(first + i);
    out.x[p] = sum[static_cast<std::size_t>(i)];
    out.y[p] = sum[static_cast<std::size_t>(count + i)];
    out.z[p] = sum[static_cast<std::size_t>(2 * count + i)];
  }
}

// Where the blocks of each group begin in the grouped coefficients, and
// their end.
constexpr std::array<std::size_t, kGroups.size() + 1> GroupOffsets() {
  std::array<std::size_t, kGroups.size() + 1> offsets{};
  for (std::size_t g = 0; g < kGroups.size(); ++g)
    offsets[g + 1] = offsets[g] + static_cast<std::size_t>(kTableDays / kGroups[g].block_days * kGroups[g].terms *
                                                           kGroups[g].Lanes());
  return offsets;
}
constexpr std::array<std::size_t, kGroups.size() + 1> kGroupOffsets = GroupOffsets();

void GroupAt(const std::vector<double>& grouped, std::size_t g, const BlockPlace& place, PlanetPositions& out) {
  const Group& group = kGroups[g];
  const double* c =
      grouped.data() + kGroupOffsets[g] + static_cast<std::size_t>(place.block * group.terms * group.Lanes());
  static_assert(kGroups[0].count == 1 && kGroups[1].count == 2 && kGroups[2].count == 1 && kGroups[3].count == 4);
  switch (g) {
    case 0:
      return GroupSums<1, 10>(c, place, group.first, out);
    case 1:
      return GroupSums<2, 10>(c, place, group.first, out);
    case 2:
      return GroupSums<1, 10>(c, place, group.first, out);
    default:
      return GroupSums<4, 8>(c, place, group.first, out);
  }
}

}  // namespace

PlanetTable::PlanetTable(std::vector<double> coefficients)
    : coefficients_(std::move(coefficients)), grouped_(kGroupOffsets.back()) {
  // The planets of a group block by block, term by term, and of each term
  // the x of every planet, then every y and every z.
  for (int p = 0; p < kPlanetCount; ++p) {
    const std::size_t g = GroupOf(p);
    const Group& group = kGroups[g];
    const int n = group.terms;
    for (int b = 0; b < BlockCount(p); ++b)
      for (int k = 0; k < n; ++k)
        for (int xyz = 0; xyz < 3; ++xyz)
          grouped_[kGroupOffsets[g] +
                   static_cast<std::size_t>((b * n + k) * group.Lanes() + xyz * group.count + (p - group.first))] =
              coefficients_[kOffsets[static_cast<std::size_t>(p)] + static_cast<std::size_t>((b * n + k) * 3 + xyz)];
  }
}

Vector3 PlanetTable::PlanetAt(int planet, double mjd) const {
  const std::size_t g = GroupOf(planet);
  PlanetPositions positions;
  GroupAt(grouped_, g, PlaceOf(kGroups[g].block_days, mjd - kTableFirstMjd), positions);
  return positions[planet];
}

PlanetPositions PlanetTable::At(double mjd) const {
  // The last two groups share their block length.
  const double days = mjd - kTableFirstMjd;
  PlanetPositions positions;
  GroupAt(grouped_, 0, PlaceOf<16>(days), positions);
  GroupAt(grouped_, 1, PlaceOf<32>(days), positions);
  const BlockPlace place = PlaceOf<64>(days);
  GroupAt(grouped_, 2, place, positions);
  GroupAt(grouped_, 3, place, positions);
  return positions;
}

std::string PlanetTableBytes(const PlanetTable& table) {
  std::string bytes = Heading();
  bytes.reserve(bytes.size() + 8 * table.Coefficients().size());
  for (const double c : table.Coefficients()) {
    const auto bits = std::bit_cast<std::uint64_t>(c);
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xff);
  }
  return bytes;
}

std::optional<PlanetTable> ReadPlanetTableBytes(std::string_view bytes) {
  const std::string heading = Heading();
  if (!bytes.starts_with(heading) || bytes.size() != heading.size() + 8 * PlanetTable::CoefficientCount())
    return std::nullopt;
  std::vector<double> coefficients(PlanetTable::CoefficientCount());
  const char* data = bytes.data() + heading.size();
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(coefficients.data(), data, 8 * coefficients.size());
  } else {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    for (double& c : coefficients) {
      std::uint64_t bits = 0;
      for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(p[i]) << (8 * i);
      p += 8;
      c = std::bit_cast<double>(bits);
    }
  }
  // A damaged table must not carry a NaN into every position.
  for (const double c : coefficients)
    if (!std::isfinite(c)) return std::nullopt;
  return PlanetTable(std::move(coefficients));
}

namespace {

struct Installed {
  std::optional<PlanetTable> table;
  std::string problem;
};

Installed ReadInstalled() {
  const std::vector<std::string> places = InstalledDataPaths(kPlanetTableName);
  for (const std::string& path : places) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) continue;
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) bytes.clear();
    if (std::optional<PlanetTable> table = ReadPlanetTableBytes(bytes)) return {std::move(table), ""};
    return {std::nullopt, "the planets' table " + path + " is damaged"};
  }
  return {std::nullopt, "the planets' table " + places.back() + " is missing"};
}

const Installed& TheInstalled() {
  static const Installed installed = ReadInstalled();
  return installed;
}

}  // namespace

const PlanetTable* InstalledPlanetTable() {
  const Installed& installed = TheInstalled();
  return installed.table ? &*installed.table : nullptr;
}

std::string PlanetTableProblem() { return TheInstalled().problem; }
