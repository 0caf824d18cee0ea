// SPDX-License-Identifier: GPL-3.0-or-later
// The Tools item " Calculate M0 ".
#pragma once

// Asks for an observed total magnitude and the comet's distances from the
// Sun and the Earth, and shows the brightness parameter M0 they give; the
// user copies it into the elements by hand.
void CalculateM0();
