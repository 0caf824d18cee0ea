// SPDX-License-Identifier: GPL-3.0-or-later
// The lines in which the planetarium programs Dance of the Planets, GUIDE,
// ECU (Earth Centered Universe) and Skymap read a comet's elements. Each
// program reads its own fixed layout, so every field keeps its width.
#pragma once

#include <array>
#include <string>

#include "elements/comet_record.h"

// Dance: one line of 99 characters. The perihelion date is written as
// year.MMDDd, the day to one decimal without its point (day 9.5 of April
// 1997 gives 1997.04095).
std::string DanceLine(const CometRecord& comet);

// GUIDE: one line of 151 characters, the name field "name (designation)" in
// 43 columns. GUIDE takes the angles as of equinox 2000.0, so elements of
// another equinox are precessed to it (AnglesForEquinox2000).
std::string GuideLine(const CometRecord& comet);

// ECU: the name line, then the elements line of 79 characters, which names
// the equinox of the angles.
std::array<std::string, 2> EcuLines(const CometRecord& comet);

// Skymap: one line, 113 characters when the name and the designation are
// stored at their full lengths of 32 and 12.
std::string SkymapLine(const CometRecord& comet);

// The three angles that orient an orbit, in degrees.
struct OrbitAngles {
  double inclination;     // 0..180
  double arg_perihelion;  // 0 <= angle < 360
  double ascending_node;  // 0 <= angle < 360
};

// The same orbit referred to the ecliptic and equinox t2 instead of t1
// (centuries from 2000.0): its orientation vectors are precessed with
// PrecessionMatrix and the angles read back from them. An orbit lying in the
// new ecliptic has no node; it then gets the node 0 and its perihelion
// direction as the argument.
OrbitAngles PrecessOrbitAngles(const OrbitAngles& angles, double t1, double t2);

// The record's angles as of equinox 2000.0; those of a 2000.0 record are
// returned unchanged.
OrbitAngles AnglesForEquinox2000(const CometRecord& comet);
