// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/sun.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>

#include "astro/constants.h"
#include "astro/numeric.h"

namespace {

// One periodic term: argument p M3 + q Mp (M3 the Earth's, Mp the block
// planet's mean anomaly) times T^k; dl in arcseconds, dr in 1e-6 AU, db in
// arcseconds. Rows with k = 1 and 2 follow the row of the same p, q and k
// one lower, whose cosine and sine they reuse.
struct SunTermRow {
  std::int8_t p, q, k;
  double dl_cos, dl_sin, dr_cos, dr_sin, db_cos, db_sin;
};

// Rows with q = 0 are the Keplerian terms of the Earth's orbit.
constexpr SunTermRow kVenusTerms[] = {
    {1, 0, 0, -0.22, 6892.76, -16707.37, -0.54, 0.00, 0.00}, {1, 0, 1, -0.06, -17.35, 42.04, -0.15, 0.00, 0.00},
    {1, 0, 2, -0.01, -0.05, 0.13, -0.02, 0.00, 0.00},        {2, 0, 0, 0.00, 71.98, -139.57, 0.00, 0.00, 0.00},
    {2, 0, 1, 0.00, -0.36, 0.70, 0.00, 0.00, 0.00},          {3, 0, 0, 0.00, 1.04, -1.75, 0.00, 0.00, 0.00},
    {0, -1, 0, 0.03, -0.07, -0.16, -0.07, 0.02, -0.02},      {1, -1, 0, 2.35, -4.23, -4.75, -2.64, 0.00, 0.00},
    {1, -2, 0, -0.10, 0.06, 0.12, 0.20, 0.02, 0.00},         {2, -1, 0, -0.06, -0.03, 0.20, -0.01, 0.01, -0.09},
    {2, -2, 0, -4.70, 2.90, 8.28, 13.42, 0.01, -0.01},       {3, -2, 0, 1.80, -1.74, -1.44, -1.57, 0.04, -0.06},
    {3, -3, 0, -0.67, 0.03, 0.11, 2.43, 0.01, 0.00},         {4, -2, 0, 0.03, -0.03, 0.10, 0.09, 0.01, -0.01},
    {4, -3, 0, 1.51, -0.40, -0.88, -3.36, 0.18, -0.10},      {4, -4, 0, -0.19, -0.09, -0.38, 0.77, 0.00, 0.00},
    {5, -3, 0, 0.76, -0.68, 0.30, 0.37, 0.01, 0.00},         {5, -4, 0, -0.14, -0.04, -0.11, 0.43, -0.03, 0.00},
    {5, -5, 0, -0.05, -0.07, -0.31, 0.21, 0.00, 0.00},       {6, -4, 0, 0.15, -0.04, -0.06, -0.21, 0.01, 0.00},
    {6, -5, 0, -0.03, -0.03, -0.09, 0.09, -0.01, 0.00},      {6, -6, 0, 0.00, -0.04, -0.18, 0.02, 0.00, 0.00},
    {7, -5, 0, -0.12, -0.03, -0.08, 0.31, -0.02, -0.01},
};

constexpr SunTermRow kMarsTerms[] = {
    {1, -1, 0, -0.22, 0.17, -0.21, -0.27, 0.00, 0.00}, {1, -2, 0, -1.66, 0.62, 0.16, 0.28, 0.00, 0.00},
    {2, -2, 0, 1.96, 0.57, -1.32, 4.55, 0.00, 0.01},   {2, -3, 0, 0.40, 0.15, -0.17, 0.46, 0.00, 0.00},
    {2, -4, 0, 0.53, 0.26, 0.09, -0.22, 0.00, 0.00},   {3, -3, 0, 0.05, 0.12, -0.35, 0.15, 0.00, 0.00},
    {3, -4, 0, -0.13, -0.48, 1.06, -0.29, 0.01, 0.00}, {3, -5, 0, -0.04, -0.20, 0.20, -0.04, 0.00, 0.00},
    {4, -4, 0, 0.00, -0.03, 0.10, 0.04, 0.00, 0.00},   {4, -5, 0, 0.05, -0.07, 0.20, 0.14, 0.00, 0.00},
    {4, -6, 0, -0.10, 0.11, -0.23, -0.22, 0.00, 0.00}, {5, -7, 0, -0.05, 0.00, 0.01, -0.14, 0.00, 0.00},
    {5, -8, 0, 0.05, 0.01, -0.02, 0.10, 0.00, 0.00},
};

constexpr SunTermRow kJupiterTerms[] = {
    {-1, -1, 0, 0.01, 0.07, 0.18, -0.02, 0.00, -0.02},   {0, -1, 0, -0.31, 2.58, 0.52, 0.34, 0.02, 0.00},
    {1, -1, 0, -7.21, -0.06, 0.13, -16.27, 0.00, -0.02}, {1, -2, 0, -0.54, -1.52, 3.09, -1.12, 0.01, -0.17},
    {1, -3, 0, -0.03, -0.21, 0.38, -0.06, 0.00, -0.02},  {2, -1, 0, -0.16, 0.05, -0.18, -0.31, 0.01, 0.00},
    {2, -2, 0, 0.14, -2.73, 9.23, 0.48, 0.00, 0.00},     {2, -3, 0, 0.07, -0.55, 1.83, 0.25, 0.01, 0.00},
    {2, -4, 0, 0.02, -0.08, 0.25, 0.06, 0.00, 0.00},     {3, -2, 0, 0.01, -0.07, 0.16, 0.04, 0.00, 0.00},
    {3, -3, 0, -0.16, -0.03, 0.08, -0.64, 0.00, 0.00},   {3, -4, 0, -0.04, -0.01, 0.03, -0.17, 0.00, 0.00},
};

constexpr SunTermRow kSaturnTerms[] = {
    {0, -1, 0, 0.00, 0.32, 0.01, 0.00, 0.00, 0.00},
    {1, -1, 0, -0.08, -0.41, 0.97, -0.18, 0.00, -0.01},
    {1, -2, 0, 0.04, 0.10, -0.23, 0.10, 0.00, 0.00},
    {2, -2, 0, 0.04, 0.10, -0.35, 0.13, 0.00, 0.00},
};

// Mean anomaly or argument in radians from revolutions a + b T.
double MeanArgument(double a, double b, double t) { return kTwoPi * astro::Frac(a + b * t); }

// The working state of one SunPosition call. Every periodic term comes from
// two tables of cosines and sines of multiples, filled by the addition
// theorem, so the whole series costs five sine-cosine pairs.
struct SunSeries {
  double t;
  // The sums take each product in turn (dl = dl + a + b, never dl += a + b),
  // the order the series has always been added in, so that the last bits of
  // l, b and r do not depend on how the terms are grouped.
  double dl = 0;  // arcseconds
  double dr = 0;  // 1e-6 AU
  double db = 0;  // arcseconds
  // Multiples p = -1..7 of the Earth's mean anomaly, at index p + 1.
  CosSin earth[9];
  // Multiples q = 0..-8 of the current planet's mean anomaly, at index -q;
  // each planet's block overwrites the previous one's.
  CosSin planet[9];
  // Cosine and sine of the current term's argument, times T^k.
  double u = 0;
  double v = 0;

  SunSeries(double t_in, double m3) : t(t_in) {
    MultiplesOf(std::cos(m3), std::sin(m3), std::span(earth).subspan(1));
    earth[0] = {earth[2].c, -earth[2].s};
  }

  void SetPlanet(double mp, int deepest) {
    MultiplesOf(std::cos(mp), -std::sin(mp), std::span(planet).first(static_cast<std::size_t>(deepest) + 1));
  }

  // One row, unrolled at compile time. A multiple 0 is the exact (1, 0) and
  // a coefficient 0 adds an exact 0, so leaving them out changes no bit.
  template <const SunTermRow& row>
  void SunTerm() {
    if constexpr (row.k == 0) {
      const CosSin arg =
          row.q == 0   ? earth[row.p + 1]
          : row.p == 0 ? planet[-row.q]
                       : CombineCosSin(earth[row.p + 1].c, earth[row.p + 1].s, planet[-row.q].c, planet[-row.q].s);
      u = arg.c;
      v = arg.s;
    } else {
      u *= t;
      v *= t;
    }
    AddTerm<row.dl_cos, row.dl_sin>(dl);
    AddTerm<row.dr_cos, row.dr_sin>(dr);
    AddTerm<row.db_cos, row.db_sin>(db);
  }

  template <double of_cos, double of_sin>
  void AddTerm(double& sum) const {
    if constexpr (of_cos != 0) sum = sum + of_cos * u;
    if constexpr (of_sin != 0) sum = sum + of_sin * v;
  }

  // Venus, Mars, Jupiter and Saturn share one shape: the table of the
  // planet's multiples down to `deepest`, then its rows in order.
  template <const auto& rows, std::size_t... i>
  void SunPerturbations(double mp, int deepest, std::index_sequence<i...>) {
    SetPlanet(mp, deepest);
    (SunTerm<rows[i]>(), ...);
  }
  template <const auto& rows>
  void SunPerturbations(double mp, int deepest) {
    SunPerturbations<rows>(mp, deepest, std::make_index_sequence<std::size(rows)>());
  }

  // The Earth's displacement from the Earth-Moon barycentre; the sums and
  // differences of the arguments by the addition theorem.
  void SunPerturbationsMoon(double d, double a, double uu) {
    const CosSin cd = CosSinOf(d);
    const CosSin ca = CosSinOf(a);
    const CosSin& cm = earth[2];
    const CosSin d_minus_a = CombineCosSin(cd.c, cd.s, ca.c, -ca.s);
    const CosSin d_plus_a = CombineCosSin(cd.c, cd.s, ca.c, ca.s);
    const CosSin d_minus_m3 = CombineCosSin(cd.c, cd.s, cm.c, -cm.s);
    const CosSin d_plus_m3 = CombineCosSin(cd.c, cd.s, cm.c, cm.s);
    dl = dl + 6.45 * cd.s - 0.42 * d_minus_a.s + 0.18 * d_plus_a.s + 0.17 * d_minus_m3.s - 0.06 * d_plus_m3.s;
    dr = dr + 30.76 * cd.c - 3.06 * d_minus_a.c + 0.85 * d_plus_a.c - 0.58 * d_plus_m3.c + 0.57 * d_minus_m3.c;
    db = db + 0.576 * std::sin(uu);
  }
};

}  // namespace

SunCoordinates SunPosition(double t) {
  const double m2 = MeanArgument(0.1387306, 162.5485917, t);
  const double m3 = MeanArgument(0.9931266, 99.9973604, t);
  const double m4 = MeanArgument(0.0543250, 53.1666028, t);
  const double m5 = MeanArgument(0.0551750, 8.4293972, t);
  const double m6 = MeanArgument(0.8816500, 3.3938722, t);
  const double d = MeanArgument(0.8274, 1236.8531, t);
  const double a = MeanArgument(0.3749, 1325.5524, t);
  const double uu = MeanArgument(0.2591, 1342.2278, t);

  SunSeries series(t, m3);
  series.SunPerturbations<kVenusTerms>(m2, 6);
  series.SunPerturbations<kMarsTerms>(m4, 8);
  series.SunPerturbations<kJupiterTerms>(m5, 4);
  series.SunPerturbations<kSaturnTerms>(m6, 2);
  series.SunPerturbationsMoon(d, a, uu);

  const double dl = series.dl + 6.40 * CosSinOf(kTwoPi * (0.6983 + 0.0561 * t)).s +
                    1.87 * CosSinOf(kTwoPi * (0.5764 + 0.4174 * t)).s +
                    0.27 * CosSinOf(kTwoPi * (0.4189 + 0.3306 * t)).s +
                    0.20 * CosSinOf(kTwoPi * (0.3581 + 2.4814 * t)).s;
  SunCoordinates sun{};
  sun.l = 360 * astro::Frac(0.7859453 + m3 / kTwoPi + ((6191.2 + 1.1 * t) * t + dl) / 1296000);
  sun.r = 1.0001398 - 0.0000007 * t + series.dr * 1e-6;
  sun.b = series.db / 3600;
  return sun;
}
