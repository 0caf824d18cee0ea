// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of the Minor Planet Center's list of comet orbits, those the importer
// takes with the record each gives and those it refuses with the reason:
// the ground of the tests of CometFromMpcLine and of orbivex-import.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/comet_record.h"
#include "platform/real48.h"

// Lines of the Minor Planet Center's CometEls.txt as published in October and
// November 2026 (1I/`Oumuamua, 332P-B and 2I/Borisov carry older epochs).
const std::string kHalley =
    "0001P         2061 07 31.5235  0.570807  0.968038  112.1409   59.2402  162.1944  20261112   5.5  3.2  1P/Halley"
    "                                                MPC191592";
const std::string kHaleBopp =
    "    CJ95O010  1997 03 29.0280  0.926906  0.994893  130.7391  281.8153   89.7307  20261112  -2.0  4.0  C/1995 O1 "
    "(Hale-Bopp)                                    MPC194091";
const std::string kTsuchinshanAtlas =
    "    CK23A030  2024 09 27.8434  0.391289  1.000183  308.5896   21.6836  139.0978  20261112   6.5  3.2  C/2023 A3 "
    "(Tsuchinshan-ATLAS)                            MPEC 2026-O98";
const std::string kSchwassmannWachmann =
    "0029P         2034 03 15.1855  5.797924  0.042915   51.2459  312.3998    9.3549  20261017   4.0  4.0  "
    "29P/Schwassmann-Wachmann                                 MPEC 2026-RA1";
const std::string kIkeyaMurakamiB =
    "0332P      b  2016 03 17.1650  1.572891  0.489707  152.3711    3.8028    9.3805            19.0  4.0  "
    "332P-B/Ikeya-Murakami                                    MPEC 2016-EI8";
const std::string kUnnamed =
    "    PK26N020  2026 09 25.7701  2.422069  0.212174  218.8645   96.3812    2.2496  20261017  17.4  4.0  P/2026 N2"
    "                                                MPEC 2026-Q95";
const std::string kOumuamua =
    "0001I         2017 09  9.4886  0.255240  1.199252  241.6845   24.5997  122.6778  20170904  23.0  2.0  1I/`Oumuamua"
    "                                             MPC107687";
const std::string kBernardinelliBernstein =
    "    CK14UR1N  2031 01 16.6692 10.959316  1.004054  326.0949  190.0073   95.4457  20261017   2.5  3.2  C/2014 "
    "UN271 "
    "(Bernardinelli-Bernstein)                   MPEC 2026-TP0";
const std::string kBorisov =
    "0002I         2019 12  9.0572  1.997724  3.345952  209.2911  307.8024   44.2624  20251121  11.0  4.0  2I/Borisov"
    "                                               MPEC 2025-R69";
const std::string kEncke =
    "0002P         2027 02 10.2278  0.338594  0.847326  187.2879  334.0196   11.3479  20261112  14.6  4.0  2P/Encke"
    "                                                 MPC xxxxx";
// As it appears in a list that has no magnitude law and no name for it.
const std::string kLagerkvistShort =
    "    PJ96R020  2026 06 16.1211  2.587031  0.313838  333.5684   39.9881    2.5998  20261112";

// `line` with `text` written over it from column `column` on.
inline std::string Spliced(std::string line, std::size_t column, const std::string& text) {
  return line.replace(column - 1, text.size(), text);
}

inline std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

struct Accepted {
  std::string line;
  std::string name, designation;  // name unpadded, designation as stored
  int year, month;
  double day, q, e, arg_perihelion, node, inclination, m0, n, period;
  std::string epoch;  // as stored
  std::string remarks[3];
};

inline const std::vector<Accepted>& AcceptedLines() {
  static const std::vector<Accepted> rows = {
      {kHalley,
       "Halley",
       "1P",
       2061,
       7,
       31.5235,
       0.570807,
       0.968038,
       112.1409,
       59.2402,
       162.1944,
       5.5,
       3.2,
       75.47,
       "2026-11-12",
       {"MPC elements, epoch 2026-11-12", "Reference: MPC191592", ""}},
      {kHaleBopp,
       "Hale-Bopp",
       "C/1995 O1   ",
       1997,
       3,
       29.0280,
       0.926906,
       0.994893,
       130.7391,
       281.8153,
       89.7307,
       -2.0,
       4.0,
       2445.15,
       "2026-11-12",
       {"MPC elements, epoch 2026-11-12", "Reference: MPC194091", ""}},
      // Hyperbolic: no period.
      {kTsuchinshanAtlas,
       "Tsuchinshan-ATLAS",
       "C/2023 A3   ",
       2024,
       9,
       27.8434,
       0.391289,
       1.000183,
       308.5896,
       21.6836,
       139.0978,
       6.5,
       3.2,
       0,
       "2026-11-12",
       {"MPC elements, epoch 2026-11-12", "Reference: MPEC 2026-O98", ""}},
      // A periodic number only: three characters are stored as they stand.
      {kSchwassmannWachmann,
       "Schwassmann-Wachmann",
       "29P",
       2034,
       3,
       15.1855,
       5.797924,
       0.042915,
       51.2459,
       312.3998,
       9.3549,
       4.0,
       4.0,
       14.91,
       "2026-10-17",
       {"MPC elements, epoch 2026-10-17", "Reference: MPEC 2026-RA1", ""}},
      // A fragment, with no epoch.
      {kIkeyaMurakamiB,
       "Ikeya-Murakami",
       "332P-B      ",
       2016,
       3,
       17.1650,
       1.572891,
       0.489707,
       152.3711,
       3.8028,
       9.3805,
       19.0,
       4.0,
       5.41,
       "          ",
       {"MPC elements, no epoch (unperturbed)", "Reference: MPEC 2016-EI8", ""}},
      // Blank magnitude columns.
      {Spliced(kEncke, 92, std::string(9, ' ')),
       "Encke",
       "2P",
       2027,
       2,
       10.2278,
       0.338594,
       0.847326,
       187.2879,
       334.0196,
       11.3479,
       0,
       0,
       3.30,
       "2026-11-12",
       {"MPC elements, epoch 2026-11-12", "Reference: MPC xxxxx", "No magnitude parameters: M0, N set to 0"}},
      // No name yet: the designation stands for it.
      {kUnnamed,
       "P/2026 N2",
       "P/2026 N2   ",
       2026,
       9,
       25.7701,
       2.422069,
       0.212174,
       218.8645,
       96.3812,
       2.2496,
       17.4,
       4.0,
       5.39,
       "2026-10-17",
       {"MPC elements, epoch 2026-10-17", "Reference: MPEC 2026-Q95", ""}},
      // Just inside the limits: e below 1.2, q below 11, a designation of 12 characters.
      {kOumuamua,
       "`Oumuamua",
       "1I",
       2017,
       9,
       9.4886,
       0.255240,
       1.199252,
       241.6845,
       24.5997,
       122.6778,
       23.0,
       2.0,
       0,
       "2017-09-04",
       {"MPC elements, epoch 2017-09-04", "Reference: MPC107687", ""}},
      {kBernardinelliBernstein,
       "Bernardinelli-Bernstein",
       "C/2014 UN271",
       2031,
       1,
       16.6692,
       10.959316,
       1.004054,
       326.0949,
       190.0073,
       95.4457,
       2.5,
       3.2,
       0,
       "2026-10-17",
       {"MPC elements, epoch 2026-10-17", "Reference: MPEC 2026-TP0", ""}},
  };
  return rows;
}

struct Refused {
  std::string line, reason;
};

inline const std::vector<Refused>& RefusedLines() {
  static const std::vector<Refused> rows = {
      {Spliced(kHaleBopp, 31, "x.xxxxxx "), "perihelion distance (columns 31-39) is not a number: \"x.xxxxxx\""},
      {kHalley.substr(0, 60), "longitude of the ascending node (columns 62-69) is missing"},
      {kLagerkvistShort, "no designation and name in columns 103-158"},
      {"this line is not an orbit at all", "perihelion year (columns 15-18) is not a number: \"ot a\""},
      {"   ", "blank line"},
      {Spliced(kHalley, 82, "2026111x"), "epoch (columns 82-89) is not a date: \"2026111x\""},
      {kBorisov, "eccentricity 3.345952 is out of range (greater than 0 and less than 1.2)"},
      {Spliced(kBernardinelliBernstein, 31, "11.000000"),
       "perihelion distance 11.000000 is out of range (greater than 0 and less than 11)"},
      {Spliced(kHalley, 62, "  0.0000"),
       "longitude of the ascending node 0.0000 is out of range (greater than 0 and less than 360)"},
      {Spliced(kHalley, 15, "1800"), "perihelion year 1800 is out of range (1801 to 2399)"},
      {Spliced(kHalley, 92, "30.0"), "absolute magnitude 30.0 is out of range (greater than -10 and less than 30)"},
      {Spliced(kTsuchinshanAtlas, 103, "C/2023 A3-AAA (Tsuchinshan-ATLAS)"),
       "designation \"C/2023 A3-AAA\" is longer than 12 characters"},
      // Dates that the calendar does not have.
      {Spliced(kHalley, 82, "20211345"), "epoch (columns 82-89) is not a date: \"20211345\""},
      {Spliced(kHalley, 82, "20230229"), "epoch (columns 82-89) is not a date: \"20230229\""},
      {Spliced(kHaleBopp, 20, "02 30.0280"), "perihelion day 30.0280 is not a day of 1997-02"},
      {Spliced(kHaleBopp, 20, "04 31.0280"), "perihelion day 31.0280 is not a day of 1997-04"},
  };
  return rows;
}

inline void ExpectRecordOf(const Accepted& row, const CometRecord& r) {
  SCOPED_TRACE(row.name);
  EXPECT_EQ(r.comet_name, Padded(row.name, 32));
  EXPECT_EQ(r.provisional_designation, row.designation);
  EXPECT_EQ(r.discovery_date, std::string(10, ' '));
  EXPECT_EQ(r.epoch_text, row.epoch);
  EXPECT_EQ(r.perihelion_year, row.year);
  EXPECT_EQ(r.perihelion_month, row.month);
  EXPECT_EQ(r.perihelion_day, Real48Round(row.day));
  EXPECT_EQ(r.perihelion_distance, Real48Round(row.q));
  EXPECT_EQ(r.eccentricity, Real48Round(row.e));
  EXPECT_EQ(r.arg_perihelion, Real48Round(row.arg_perihelion));
  EXPECT_EQ(r.ascending_node, Real48Round(row.node));
  EXPECT_EQ(r.inclination, Real48Round(row.inclination));
  EXPECT_EQ(r.equinox, 2000);
  EXPECT_EQ(r.magnitude_m0, Real48Round(row.m0));
  EXPECT_EQ(r.magnitude_n, Real48Round(row.n));
  EXPECT_NEAR(r.period_years, row.period, 0.01);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.remarks[i], row.remarks[i]) << "remark " << i + 1;
  EXPECT_EQ(r.remarks[3], "");
}
