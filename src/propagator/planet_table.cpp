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

PlanetTable::PlanetTable(std::vector<double> coefficients) : coefficients_(std::move(coefficients)) {}

std::size_t PlanetTable::CoefficientCount() { return kOffsets.back(); }

bool PlanetTable::Covers(double mjd) { return mjd >= kTableFirstMjd && mjd <= kTableFirstMjd + kTableDays; }

namespace {

constexpr int kMostCoefficients = 10;

// Where an instant falls in the blocks of one length: the block and the
// Chebyshev polynomials T_0 .. T_9 at its place in the block.
struct BlockPlace {
  int block_days = 0;
  int block = 0;
  std::array<double, kMostCoefficients> t{};
};

BlockPlace PlaceOf(int planet, double days) {
  const int block_days = kPlanetLayout[static_cast<std::size_t>(planet)].block_days;
  BlockPlace place;
  place.block_days = block_days;
  // The last instant of the table belongs to the last block. Block lengths
  // are powers of two, so the quotient is exact.
  place.block = std::min(static_cast<int>(std::floor(days / block_days)), BlockCount(planet) - 1);
  const double x = 2 * (days - static_cast<double>(place.block) * block_days) / block_days - 1;
  place.t[0] = 1;
  place.t[1] = x;
  for (std::size_t k = 2; k < place.t.size(); ++k) place.t[k] = 2 * x * place.t[k - 1] - place.t[k - 2];
  return place;
}

// The three coordinates' series together, the smallest terms first, of a
// length known to the compiler; with the coordinates of a term side by side,
// it takes two of them in one instruction.
template <int n>
Vector3 Sums(const double* c, const BlockPlace& place) {
  Vector3 sum{0, 0, 0};
  for (int k = n - 1; k >= 0; --k) {
    const double t = place.t[static_cast<std::size_t>(k)];
    sum.x += c[3 * k] * t;
    sum.y += c[3 * k + 1] * t;
    sum.z += c[3 * k + 2] * t;
  }
  return sum;
}

Vector3 PositionAt(const std::vector<double>& coefficients, int planet, const BlockPlace& place) {
  const int n = kPlanetLayout[static_cast<std::size_t>(planet)].coefficients;
  const double* c =
      coefficients.data() + kOffsets[static_cast<std::size_t>(planet)] + static_cast<std::size_t>(place.block * 3 * n);
  static_assert(kMostCoefficients == 10);
  return n == 10 ? Sums<10>(c, place) : Sums<8>(c, place);
}

}  // namespace

Vector3 PlanetTable::PlanetAt(int planet, double mjd) const {
  return PositionAt(coefficients_, planet, PlaceOf(planet, mjd - kTableFirstMjd));
}

PlanetPositions PlanetTable::At(double mjd) const {
  // The planets of one block length share the polynomials' values.
  const double days = mjd - kTableFirstMjd;
  PlanetPositions positions;
  BlockPlace place;
  for (int p = 0; p < kPlanetCount; ++p) {
    if (kPlanetLayout[static_cast<std::size_t>(p)].block_days != place.block_days) place = PlaceOf(p, days);
    positions[static_cast<std::size_t>(p)] = PositionAt(coefficients_, p, place);
  }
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
