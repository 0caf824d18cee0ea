// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/m0.h"

#include "ephemeris/position.h"

// M0 is what the magnitude law leaves of the observed magnitude for N = 4:
// m - 5 log delta - 10 log r.
double BrightnessParameterM0(double m, double r, double delta) { return m - LawMagnitude(0, 4, delta, r); }
