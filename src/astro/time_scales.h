// SPDX-License-Identifier: GPL-3.0-or-later
// Universal and terrestrial time. Dates are given and shown in UT, while
// orbital elements (their epoch and perihelion time), the planets and the
// Sun's theory run on the uniform time of the dynamics, TT; the two differ
// by Delta T, about a minute in this century, in which a fast comet near the
// Earth moves by arcseconds.
#pragma once

// Delta T = TT - UT in seconds at the instant `mjd` (UT), from the
// polynomials of Espenak & Meeus (Five Millennium Canon of Solar Eclipses,
// NASA TP-2006-214141, 2006), taken with the year counted in Julian years
// from 2000.0. Within a second of the measured values from 1900 to 2005;
// beyond that the polynomials are an extrapolation (in 2025 they give 75 s
// where the Earth has turned to 69 s).
double DeltaT(double mjd);

// The same instant in TT: an MJD, or Julian centuries from 2000.0.
double TerrestrialMjd(double mjd);
double TerrestrialCenturies(double t);
