// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/element_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/frames.h"
#include "astro/kepler.h"

namespace {

// The fields the exports read, by name.
struct Elements {
  const char* name;
  const char* designation;
  double equinox;
  std::int16_t year, month;
  double day, q, e, peri, node, incl, m0, n;
};

CometRecord Record(const Elements& el) {
  CometRecord comet;
  comet.comet_name = PadCometName(el.name);
  comet.provisional_designation = PadDesignation(el.designation);
  comet.equinox = el.equinox;
  comet.perihelion_year = el.year;
  comet.perihelion_month = el.month;
  comet.perihelion_day = el.day;
  comet.perihelion_distance = el.q;
  comet.eccentricity = el.e;
  comet.arg_perihelion = el.peri;
  comet.ascending_node = el.node;
  comet.inclination = el.incl;
  comet.magnitude_m0 = el.m0;
  comet.magnitude_n = el.n;
  return comet;
}

// C/1995 O1 (Hale-Bopp) as the Minor Planet Center lists it.
CometRecord HaleBopp() {
  return Record({.name = "Hale-Bopp",
                 .designation = "C/1995 O1",
                 .equinox = 2000,
                 .year = 1997,
                 .month = 3,
                 .day = 29.028,
                 .q = 0.926906,
                 .e = 0.994893,
                 .peri = 130.7391,
                 .node = 281.8153,
                 .incl = 89.7307,
                 .m0 = -2.0,
                 .n = 4.0});
}

// 1P/Halley at its 1986 return, equinox 1950.0, as widely published; the
// designation is stored as typed, being shorter than 4 characters.
CometRecord Halley1950() {
  return Record({.name = "Halley",
                 .designation = "1P",
                 .equinox = 1950,
                 .year = 1986,
                 .month = 2,
                 .day = 9.7695,
                 .q = 0.587096,
                 .e = 0.967267,
                 .peri = 111.8466,
                 .node = 58.1440,
                 .incl = 162.2393,
                 .m0 = 5.5,
                 .n = 10.0});
}

// The same return in JPL's osculating elements for equinox 2000.0 (Horizons,
// 1986 February 9), an orbit determined independently of the one above.
CometRecord Halley2000() {
  return Record({.name = "Halley",
                 .designation = "1P",
                 .equinox = 2000,
                 .year = 1986,
                 .month = 2,
                 .day = 9.4589,
                 .q = 0.587103,
                 .e = 0.967279,
                 .peri = 111.8656,
                 .node = 58.8599,
                 .incl = 162.2422,
                 .m0 = 5.5,
                 .n = 10.0});
}

const std::string kBlanks23(23, ' ');
const std::string kBlanks26(26, ' ');

TEST(DanceLine, LaysOutTheElementsInNinetyNineColumns) {
  const std::string hale_bopp = DanceLine(HaleBopp());
  EXPECT_EQ(hale_bopp, "Hale-Bopp  0.926906 0.994893  89.7307 281.8153 130.7391 1997.03290 Hale-Bopp" + kBlanks23);
  EXPECT_EQ(hale_bopp.size(), 99u);
  // The angles stay in the record's own equinox.
  const std::string halley = DanceLine(Halley1950());
  EXPECT_EQ(halley, "Halley     0.587096 0.967267 162.2393  58.1440 111.8466 1986.02098 Halley" + kBlanks26);
  EXPECT_EQ(halley.size(), 99u);
}

TEST(DanceLine, WritesTheDayWithoutItsPointAndZeroFilled) {
  struct Case {
    std::int16_t month;
    double day;
    const char* date;
  };
  for (const Case& c : {Case{4, 9.5, "1997.04095"}, Case{12, 24.3, "1997.12243"}, Case{1, 0.96, "1997.01010"}}) {
    CometRecord comet = HaleBopp();
    comet.perihelion_month = c.month;
    comet.perihelion_day = c.day;
    EXPECT_EQ(DanceLine(comet).substr(56, 10), c.date) << c.day;
  }
}

TEST(GuideLine, LaysOutTheElementsInOneHundredFiftyOneColumns) {
  const std::string hale_bopp = GuideLine(HaleBopp());
  // The padded name ends at its last letter; the designation keeps its blanks.
  EXPECT_EQ(hale_bopp, "Hale-Bopp (C/1995 O1   )" + std::string(19, ' ') +
                           "29.02800  3 1997   0.0000000   0.9269060   0.9948930  89.7307000 130.7391000 "
                           "281.8153000 2000.0  -2.0   4.00");
  EXPECT_EQ(hale_bopp.size(), 151u);
  const std::string halley = GuideLine(Halley2000());
  EXPECT_EQ(halley, "Halley (1P)" + std::string(32, ' ') +
                        " 9.45890  2 1986   0.0000000   0.5871030   0.9672790 162.2422000 111.8656000 "
                        " 58.8599000 2000.0   5.5  10.00");
  EXPECT_EQ(halley.size(), 151u);
}

TEST(GuideLine, CutsALongNameFieldToItsColumns) {
  CometRecord comet = HaleBopp();
  comet.comet_name = "Schwassmann-Wachmann-Tuttle-Long";  // 32 characters
  comet.provisional_designation = PadDesignation("C/2000 X1");
  const std::string line = GuideLine(comet);
  EXPECT_EQ(line.substr(0, 43), "Schwassmann-Wachmann-Tuttle-Long (C/2000 X1");
  EXPECT_EQ(line.substr(43, 8), "29.02800");
  EXPECT_EQ(line.size(), 151u);
}

TEST(GuideLine, GivesTheAnglesOfEquinox2000ForElementsOf1950) {
  // The two orbits of the same return agree to a few 0.0001 deg; taking the
  // 1950 angles as they stand would be about 0.7 deg off in the node.
  const std::string line = GuideLine(Halley1950());
  const CometRecord j2000 = Halley2000();
  EXPECT_NEAR(std::stod(line.substr(96, 11)), j2000.inclination, 0.002);
  EXPECT_NEAR(std::stod(line.substr(108, 11)), j2000.arg_perihelion, 0.002);
  EXPECT_NEAR(std::stod(line.substr(120, 11)), j2000.ascending_node, 0.002);
  EXPECT_EQ(line.substr(131, 9), " 2000.0  ");
}

TEST(PrecessOrbitAngles, AgreesWithMeeusExample24a) {
  // Astronomical Algorithms, 2nd ed., example 24.a: equinox B1744.0 to
  // B1950.0, published to four decimals.
  const double t1 = (2358042.5305 - 2451545.0) / 36525;
  const double t2 = (2433282.4235 - 2451545.0) / 36525;
  const OrbitAngles a = PrecessOrbitAngles({47.1220, 151.4486, 45.7481}, t1, t2);
  EXPECT_NEAR(a.inclination, 47.1380, 0.00006);
  EXPECT_NEAR(a.arg_perihelion, 151.4782, 0.00006);
  EXPECT_NEAR(a.ascending_node, 48.6037, 0.00006);
}

TEST(PrecessOrbitAngles, DescribeThePrecessedOrientation) {
  // Low, high, polar and retrograde orbits, nodes and arguments in every
  // quadrant, and one so low that precession carries it across the ecliptic.
  const OrbitAngles orbits[] = {
      {0.001, 10, 20},    {11.9, 186.5, 334.7}, {89.7307, 130.7391, 281.8153}, {162.2393, 111.8466, 58.144},
      {179.99, 300, 100}, {45, 359.9, 0.05}};
  const Matrix3 precession = PrecessionMatrix(-0.5, 0);
  for (const OrbitAngles& o : orbits) {
    SCOPED_TRACE(o.inclination);
    const OrbitAngles p = PrecessOrbitAngles(o, -0.5, 0);
    EXPECT_GE(p.arg_perihelion, 0);
    EXPECT_LT(p.arg_perihelion, 360);
    EXPECT_GE(p.ascending_node, 0);
    EXPECT_LT(p.ascending_node, 360);
    const Matrix3 old_pqr = GaussianVectors(o.ascending_node, o.inclination, o.arg_perihelion);
    const Matrix3 new_pqr = GaussianVectors(p.ascending_node, p.inclination, p.arg_perihelion);
    for (int j = 0; j < 3; ++j) {
      const Vector3 expected = ApplyMatrix(precession, {old_pqr[0][j], old_pqr[1][j], old_pqr[2][j]});
      EXPECT_NEAR(new_pqr[0][j], expected.x, 1e-12);
      EXPECT_NEAR(new_pqr[1][j], expected.y, 1e-12);
      EXPECT_NEAR(new_pqr[2][j], expected.z, 1e-12);
    }
  }
}

TEST(EcuLines, WriteANameLineAndAnElementsLineInTheRecordsEquinox) {
  const auto hale_bopp = EcuLines(HaleBopp());
  EXPECT_EQ(hale_bopp[0], " Hale-Bopp       C/1995 O1 ");
  EXPECT_EQ(hale_bopp[1], " E  C  2000  1997   3 29.028  0.927  0.9949 130.739  281.815   89.731 4.0  -2.0");
  EXPECT_EQ(hale_bopp[1].size(), 79u);
  // N of two digits widens its field by one; the day 9.7695 is stored a
  // little below itself and so rounds down.
  const auto halley = EcuLines(Halley1950());
  EXPECT_EQ(halley[0], " Halley          1P");
  EXPECT_EQ(halley[1], " E  C  1950  1986   2  9.769  0.587  0.9673 111.847   58.144  162.239 10.0   5.5");
}

TEST(SkymapLine, WritesTheTextsAsStored) {
  const std::string hale_bopp = SkymapLine(HaleBopp());
  EXPECT_EQ(hale_bopp, "Hale-Bopp" + std::string(25, ' ') +
                           "C/1995 O1    1997  3 29.028 0.926906 0.994893 130.739 281.815  89.731 -2.0  4.0");
  EXPECT_EQ(hale_bopp.size(), 113u);
  EXPECT_EQ(SkymapLine(Halley1950()),
            "Halley" + std::string(28, ' ') + "1P 1986  2  9.769 0.587096 0.967267 111.847  58.144 162.239  5.5 10.0");
}

}  // namespace
