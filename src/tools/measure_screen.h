// SPDX-License-Identifier: GPL-3.0-or-later
// The Tools item " Measure Images ": the scale of a photograph from the
// coordinates of two stars on it and their distance on the image.
#pragma once

// Asks for the two stars and the distance in millimetres, then shows the
// angular distance of the stars and the angle one millimetre covers. The
// declination's degrees take three characters, so that every declination
// down to -90 can be typed, and "-0" gives one between -1 and 0 degrees
// its sign.
void MeasureImages();
