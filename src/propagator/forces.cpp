// SPDX-License-Identifier: GPL-3.0-or-later
#include "propagator/forces.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr std::array<double, kPlanetCount> PlanetGms() {
  std::array<double, kPlanetCount> gm{};
  for (int p = 0; p < kPlanetCount; ++p) gm[static_cast<std::size_t>(p)] = PlanetGm(p);
  return gm;
}
constexpr std::array<double, kPlanetCount> kPlanetGms = PlanetGms();

double InverseCube(double x, double y, double z) {
  const double r2 = x * x + y * y + z * z;
  return 1 / (r2 * std::sqrt(r2));
}

// k^2 m / r^3 of every planet at (dx, dy, dz) from the body pulled, in loops
// that the compiler takes two planets at a time.
std::array<double, kPlanetCount> Strengths(const std::array<double, kPlanetCount>& dx,
                                           const std::array<double, kPlanetCount>& dy,
                                           const std::array<double, kPlanetCount>& dz) {
  std::array<double, kPlanetCount> r2{}, strength{};
  for (std::size_t p = 0; p < r2.size(); ++p) r2[p] = dx[p] * dx[p] + dy[p] * dy[p] + dz[p] * dz[p];
  for (std::size_t p = 0; p < r2.size(); ++p) strength[p] = kPlanetGms[p] / (r2[p] * std::sqrt(r2[p]));
  return strength;
}

}  // namespace

PlanetField PlanetFieldOf(const PlanetPositions& planets) {
  PlanetField field{planets, {0, 0, 0}};
  const std::array<double, kPlanetCount> pull = Strengths(planets.x, planets.y, planets.z);
  for (std::size_t p = 0; p < pull.size(); ++p)
    field.pull_on_sun = {field.pull_on_sun.x + pull[p] * planets.x[p], field.pull_on_sun.y + pull[p] * planets.y[p],
                         field.pull_on_sun.z + pull[p] * planets.z[p]};
  return field;
}

Vector3 HeliocentricAcceleration(const Vector3& comet, const PlanetField& field) {
  const double sun = -kSunGm * InverseCube(comet.x, comet.y, comet.z);
  Vector3 a{sun * comet.x - field.pull_on_sun.x, sun * comet.y - field.pull_on_sun.y,
            sun * comet.z - field.pull_on_sun.z};
  const PlanetPositions& planets = field.positions;
  std::array<double, kPlanetCount> dx{}, dy{}, dz{};
  for (std::size_t p = 0; p < dx.size(); ++p) {
    dx[p] = planets.x[p] - comet.x;
    dy[p] = planets.y[p] - comet.y;
    dz[p] = planets.z[p] - comet.z;
  }
  const std::array<double, kPlanetCount> direct = Strengths(dx, dy, dz);
  for (std::size_t p = 0; p < dx.size(); ++p)
    a = {a.x + direct[p] * dx[p], a.y + direct[p] * dy[p], a.z + direct[p] * dz[p]};
  return a;
}

PlanetFields::PlanetFields(const PlanetTable& table) : table_(table), slots_(2 * kMostKept) {
  fields_.reserve(kMostKept);
}

const PlanetField& PlanetFields::At(double mjd) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = static_cast<std::size_t>((std::bit_cast<std::uint64_t>(mjd) * 0x9e3779b97f4a7c15ULL) >> 40) & mask;
  for (; slots_[at].field != 0; at = (at + 1) & mask)
    if (slots_[at].mjd == mjd) return fields_[slots_[at].field - 1];
  if (fields_.size() == kMostKept) {
    fields_.clear();
    std::fill(slots_.begin(), slots_.end(), Slot{0, 0});
    return At(mjd);
  }
  fields_.push_back(PlanetFieldOf(table_.At(mjd)));
  slots_[at] = {mjd, static_cast<std::uint32_t>(fields_.size())};
  return fields_.back();
}

PlanetFields& InstalledPlanetFields() {
  static PlanetFields fields(*InstalledPlanetTable());
  return fields;
}
