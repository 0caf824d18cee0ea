// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/moon.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "astro/calendar.h"
#include "astro/constants.h"
#include "astro/sun.h"

namespace {

// coefficient * e^power * sin(d D + m M + mp M' + f F), in degrees.
struct MoonTerm {
  double coefficient;
  std::int8_t power, d, m, mp, f;
};

constexpr MoonTerm kLongitudeTerms[] = {
    {6.288750, 0, 0, 0, 1, 0},   {1.274018, 0, 2, 0, -1, 0},  {0.658309, 0, 2, 0, 0, 0},   {0.213616, 0, 0, 0, 2, 0},
    {-0.185596, 1, 0, 1, 0, 0},  {-0.114336, 0, 0, 0, 0, 2},  {0.058793, 0, 2, 0, -2, 0},  {0.057212, 1, 2, -1, -1, 0},
    {0.053320, 0, 2, 0, 1, 0},   {0.045874, 1, 2, -1, 0, 0},  {0.041024, 1, 0, -1, 1, 0},  {-0.034718, 0, 1, 0, 0, 0},
    {-0.030465, 1, 0, 1, 1, 0},  {0.015326, 0, 2, 0, 0, -2},  {-0.012528, 0, 0, 0, 1, 2},  {-0.010980, 0, 0, 0, -1, 2},
    {0.010674, 0, 4, 0, -1, 0},  {0.010034, 0, 0, 0, 3, 0},   {0.008548, 0, 4, 0, -2, 0},  {-0.007910, 1, 2, 1, -1, 0},
    {-0.006783, 1, 2, 1, 0, 0},  {0.005162, 0, -1, 0, 1, 0},  {0.005000, 1, 1, 1, 0, 0},   {0.004049, 1, 2, -1, 1, 0},
    {0.003996, 0, 2, 0, 2, 0},   {0.003862, 0, 4, 0, 0, 0},   {0.003665, 0, 2, 0, -3, 0},  {0.002695, 1, 0, -1, 2, 0},
    {0.002602, 0, -2, 0, 1, -2}, {0.002396, 1, 2, -1, -2, 0}, {-0.002349, 0, 1, 0, 1, 0},  {0.002249, 2, 2, -2, 0, 0},
    {-0.002125, 1, 0, 1, 2, 0},  {-0.002079, 2, 0, 2, 0, 0},  {0.002059, 2, 2, -2, -1, 0}, {-0.001773, 0, 2, 0, 1, -2},
    {-0.001595, 0, 2, 0, 0, 2},  {0.001220, 1, 4, -1, -1, 0}, {-0.001110, 0, 0, 0, 2, 2},  {0.000892, 0, -3, 0, 1, 0},
    {-0.000811, 1, 2, 1, 1, 0},  {0.000761, 1, 4, -1, -2, 0}, {0.000717, 2, 0, -2, 1, 0},  {0.000704, 2, -2, -2, 1, 0},
    {0.000693, 1, 2, 1, -2, 0},  {0.000598, 1, 2, -1, 0, -2}, {0.000550, 0, 4, 0, 1, 0},   {0.000538, 0, 0, 0, 4, 0},
    {0.000521, 1, 4, -1, 0, 0},  {0.000486, 0, -1, 0, 2, 0},
};

constexpr MoonTerm kLatitudeTerms[] = {
    {5.128189, 0, 0, 0, 0, 1},    {0.280606, 0, 0, 0, 1, 1},   {0.277693, 0, 0, 0, 1, -1},  {0.173238, 0, 2, 0, 0, -1},
    {0.055413, 0, 2, 0, -1, 1},   {0.046272, 0, 2, 0, -1, -1}, {0.032573, 0, 2, 0, 0, 1},   {0.017198, 0, 0, 0, 2, 1},
    {0.009267, 0, 2, 0, 1, -1},   {0.008823, 0, 0, 0, 2, -1},  {0.008247, 1, 2, -1, 0, -1}, {0.004323, 0, 2, 0, -2, -1},
    {0.004200, 0, 2, 0, 1, 1},    {0.003372, 1, -2, -1, 0, 1}, {0.002472, 1, 2, -1, -1, 1}, {0.002222, 1, 2, -1, 0, 1},
    {0.002072, 1, 2, -1, -1, -1}, {0.001877, 1, 0, -1, 1, 1},  {0.001828, 0, 4, 0, -1, -1}, {-0.001803, 1, 0, 1, 0, 1},
    {-0.001750, 0, 0, 0, 0, 3},   {0.001570, 1, 0, -1, 1, -1}, {-0.001487, 0, 1, 0, 0, 1},  {-0.001481, 1, 0, 1, 1, 1},
    {0.001417, 1, 0, -1, -1, 1},  {0.001350, 1, 0, -1, 0, 1},  {0.001330, 0, -1, 0, 0, 1},  {0.001106, 0, 0, 0, 3, 1},
    {0.001020, 0, 4, 0, 0, -1},   {0.000833, 0, 4, 0, -1, 1},  {0.000781, 0, 0, 0, 1, -3},  {0.000670, 0, 4, 0, -2, 1},
    {0.000606, 0, 2, 0, 0, -3},   {0.000597, 0, 2, 0, 2, -1},  {0.000492, 1, 2, -1, 1, -1}, {0.000450, 0, -2, 0, 2, -1},
    {0.000439, 0, 0, 0, 3, -1},   {0.000423, 0, 2, 0, 2, 1},   {0.000422, 0, 2, 0, -3, -1}, {-0.000367, 1, 2, 1, -1, 1},
    {-0.000353, 1, 2, 1, 0, 1},   {0.000331, 0, 4, 0, 0, 1},   {0.000317, 1, 2, -1, 1, 1},  {0.000306, 2, 2, -2, 0, -1},
    {-0.000283, 0, 0, 0, 1, 3},
};

// Cosines and sines of the multiples of one argument that the series use,
// built from one cosine and sine by the addition theorem, as the Sun's series
// does: the 95 terms then cost four sine-cosine pairs.
template <std::size_t N>
struct Multiples {
  CosSin table[N];  // the multiples 0..N - 1
  explicit Multiples(double degrees) { MultiplesOf(std::cos(Radians(degrees)), std::sin(Radians(degrees)), table); }
  explicit Multiples(const CosSin& angle) { MultiplesOf(angle.c, angle.s, table); }
  CosSin operator[](int n) const {
    const CosSin& m = table[n < 0 ? -n : n];
    return n < 0 ? CosSin{m.c, -m.s} : m;
  }
};

struct MoonArguments {
  Multiples<5> d;
  Multiples<3> m;
  Multiples<5> mp;
  Multiples<4> f;
  double e_powers[3];  // 1, e, e^2
};

// The cosine and sine of d D + m M + mp M' (+ f F), the multiples combined in
// that order. A multiple 0 is the exact (1, 0), which would leave the product
// unchanged, so it is left out; the terms are unrolled at compile time, and
// those that share the first multiples share their products.
template <int d, int m, int mp>
CosSin ArgumentWithoutF(const MoonArguments& a) {
  if constexpr (mp == 0) {
    if constexpr (m == 0) {
      return a.d[d];
    } else if constexpr (d == 0) {
      return a.m[m];
    } else {
      const CosSin x = a.d[d];
      const CosSin y = a.m[m];
      return CombineCosSin(x.c, x.s, y.c, y.s);
    }
  } else if constexpr (d == 0 && m == 0) {
    return a.mp[mp];
  } else {
    const CosSin x = ArgumentWithoutF<d, m, 0>(a);
    const CosSin y = a.mp[mp];
    return CombineCosSin(x.c, x.s, y.c, y.s);
  }
}

template <const MoonTerm& term>
double TermSine(const MoonArguments& a) {
  if constexpr (term.d == 0 && term.m == 0 && term.mp == 0) {
    return a.f[term.f].s;
  } else if constexpr (term.f == 0) {
    return ArgumentWithoutF<term.d, term.m, term.mp>(a).s;
  } else {
    const CosSin x = ArgumentWithoutF<term.d, term.m, term.mp>(a);
    const CosSin f = a.f[term.f];
    return CombineCosSin(x.c, x.s, f.c, f.s).s;
  }
}

template <const MoonTerm& term>
double TermValue(const MoonArguments& a) {
  if constexpr (term.power == 0) {
    return term.coefficient * TermSine<term>(a);
  } else {
    return term.coefficient * a.e_powers[term.power] * TermSine<term>(a);
  }
}

// The terms of both series added one after another in table order, into
// two sums that take their terms in turn, so that neither waits for the
// other's additions.
struct SeriesSums {
  double longitude = 0;
  double latitude = 0;
};
template <std::size_t i>
void AddTerms(const MoonArguments& a, SeriesSums& sums) {
  sums.longitude += TermValue<kLongitudeTerms[i]>(a);
  if constexpr (i < std::size(kLatitudeTerms)) sums.latitude += TermValue<kLatitudeTerms[i]>(a);
}
template <std::size_t... i>
SeriesSums SumSeries(const MoonArguments& a, std::index_sequence<i...>) {
  SeriesSums sums;
  (AddTerms<i>(a, sums), ...);
  return sums;
}
SeriesSums SumSeries(const MoonArguments& a) {
  static_assert(std::size(kLongitudeTerms) >= std::size(kLatitudeTerms));
  return SumSeries(a, std::make_index_sequence<std::size(kLongitudeTerms)>());
}

// std::fmod(degrees, 360) to the bit, zero's sign included, in line: whole
// turns taken off towards 0, exactly, which is the same angle as
// subtracting turns one by one. The quotient's truncation can be one turn
// out where it rounds to a whole number; the remainder, exact either way,
// is then brought back.
double TurnsTakenOff(double degrees) {
  if (std::abs(degrees) < 360) return degrees;
  if (!(std::abs(degrees) < 0x1p52)) return std::fmod(degrees, 360);
  double rest = degrees - 360 * std::trunc(degrees / 360);
  if (degrees > 0 && rest < 0) rest += 360;
  if (degrees < 0 && rest > 0) rest -= 360;
  return rest == 0 ? std::copysign(0.0, degrees) : rest;
}

}  // namespace

MoonState MoonCircumstances(std::int16_t day, std::int16_t month, std::int16_t year, double hour,
                            const SiteHorizon& site, TextSink line_out) {
  if (year < 1583) line_out("WARNING PROGRAM NOT VALID PRIOR TO 1583");
  const double mjd = MjdFromDate(day, month, year, hour);
  const double t = (mjd + 2400000.5 - 2415020) / 36525;  // centuries from 1900 January 0.5
  const double t2 = t * t;
  const double t3 = t2 * t;

  // The Sun.
  double m = 358.475833 + 35999.04975 * t - 0.00015 * t2 - 0.0000033 * t3;
  // The terms of the Sun, and the corrections of the Moon's arguments, enter
  // sums hundreds of times as large, which keep none of the last bits of
  // their sines: those come from CosSinOf.
  const Multiples<4> sun_m(CosSinOf(Radians(m)));
  const double centre = (1.91946 - 0.004789 * t - 0.000014 * t2) * sun_m[1].s + (0.020094 - 0.0001 * t) * sun_m[2].s +
                        0.000293 * sun_m[3].s;
  const double sun = 279.69668 + 36000.76892 * t + 0.0003025 * t2 + centre;

  // The Moon's mean arguments with their long-period corrections.
  const double e = 1 - 0.002495 * t - 0.00000752 * t2;
  const double s1 = 0.003964 * CosSinOf(Radians(346.56 + 132.87 * t - 0.0091731 * t2)).s;
  const double s2 = CosSinOf(Radians(51.2 + 20.2 * t)).s;
  double mean_longitude = 270.434164 + 481267.8831 * t - 0.001133 * t2 + 0.0000019 * t3;
  double mp = 296.104608 + 477198.8491 * t + 0.009192 * t2 + 0.0000144 * t3;
  double d = 350.737486 + 445267.1142 * t - 0.001436 * t2 + 0.0000019 * t3;
  double f = 11.250889 + 483202.0251 * t - 0.003211 * t2 - 0.0000003 * t3;
  const double node = 259.183275 - 1934.142 * t + 0.002078 * t2 + 0.0000022 * t3;
  const CosSin node_cs = CosSinOf(Radians(node));
  const double sin_node = node_cs.s;
  const CosSin node2_cs = CosSinOf(Radians(node + 275.05 - 2.3 * t));
  // Each correction is added to its argument term by term, in this order.
  mean_longitude = mean_longitude + s1 + 0.001964 * sin_node + 0.000233 * s2;
  m = m - 0.001778 * s2;
  mp = mp + s1 + 0.000817 * s2 + 0.002541 * sin_node;
  d = d + s1 + 0.002011 * s2 + 0.001964 * sin_node;
  f = f + s1 - 0.024691 * sin_node - 0.004328 * node2_cs.s;

  const MoonArguments arguments{Multiples<5>(d), Multiples<3>(m), Multiples<5>(mp), Multiples<4>(f), {1, e, e * e}};
  const SeriesSums series = SumSeries(arguments);
  double lambda = TurnsTakenOff(mean_longitude + series.longitude);
  if (lambda < 0) lambda += 360;
  const double beta = series.latitude * (1 - 0.0004664 * node_cs.c - 0.0000754 * node2_cs.c);

  MoonState moon{};
  moon.longitude = lambda;
  moon.latitude = beta;

  // Elongation and phase angle. atan2 gives the elongation in 0..180 and
  // exactly 90 where the cosine x is 0; the sine it takes is the elongation's.
  const double sin_beta = std::sin(Radians(beta));
  const double cos_beta = std::cos(Radians(beta));
  const double x = std::cos(Radians(lambda - sun)) * cos_beta;
  const double sin_elongation = std::sqrt(1 - x * x);
  moon.elongation = std::atan2(sin_elongation, x) * kDegreesPerRadian;
  const double phase = 180 - moon.elongation -
                       0.1468 * (1 - 0.0549 * arguments.mp[1].s) / (1 - 0.0167 * arguments.m[1].s) * sin_elongation;
  moon.moon_illuminated_percent = (1 + std::cos(Radians(phase))) / 2 * 100;

  // Equatorial coordinates. atan2 puts the right ascension in its quadrant
  // and gives 6 h or 18 h where cos(lambda) is 0.
  constexpr double kObliquity = 23.4392911;
  const double cos_eps = std::cos(Radians(kObliquity));
  const double sin_eps = std::sin(Radians(kObliquity));
  const double sin_lambda = std::sin(Radians(lambda));
  const double g = sin_lambda * cos_eps - std::tan(Radians(beta)) * sin_eps;
  double alpha = std::atan2(g, std::cos(Radians(lambda))) * kDegreesPerRadian;
  if (alpha < 0) alpha += 360;
  moon.right_ascension = alpha / 15;
  const double sin_dec = sin_beta * cos_eps + cos_beta * sin_eps * sin_lambda;
  const double cos_dec = std::sqrt(std::max(0.0, 1 - sin_dec * sin_dec));
  moon.declination = std::atan2(sin_dec, cos_dec) * kDegreesPerRadian;

  moon.altitude = AltitudeAt(mjd, moon.right_ascension, sin_dec, cos_dec, site);
  moon.moon_above_horizon = moon.altitude > 0 ? 1 : 0;
  return moon;
}
