// SPDX-License-Identifier: GPL-3.0-or-later
// The absolute brightness parameter M0 of a comet from one observation.
#pragma once

// M0 from the observed total magnitude m at the distances r from the Sun
// and delta from the Earth (AU, both > 0): the inverse of the predicted
// magnitude m = M0 + 5 log delta + 2.5 N log r for N = 4. The decimal
// logarithm is taken as 0.434 ln, as the ephemeris magnitudes take it, so
// that the result matches what the ephemeris predicts.
double BrightnessParameterM0(double m, double r, double delta);
