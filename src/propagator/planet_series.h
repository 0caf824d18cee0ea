// SPDX-License-Identifier: GPL-3.0-or-later
// The planets from their theories, as libnova gives them: VSOP87 for
// Mercury to Neptune and the Earth, ELP 2000-82B for the Moon, which turns
// the Earth into the barycentre of the Earth and the Moon. Far too slow for
// an integration's every step (one evaluation of the eight costs
// milliseconds), they make the table of planet_table.h once, in the build.
#pragma once

#include "astro/frames.h"
#include "propagator/planet_table.h"

// Planet `planet` (0 Mercury .. 7 Neptune, 2 the Earth-Moon barycentre) at
// `mjd` (TT): heliocentric, AU, equator of J2000.
Vector3 PlanetFromSeries(int planet, double mjd);

// The coefficients of block `block` of planet `planet` (term by term from
// the constant one up, x, y and z of each): the Chebyshev series through the theory's
// positions at the block's Chebyshev-Lobatto points, its two ends among
// them, so that neighbouring blocks meet.
std::vector<double> SeriesBlock(int planet, int block);

// The whole table from the theories.
PlanetTable PlanetTableFromSeries();
