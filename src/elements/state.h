// SPDX-License-Identifier: GPL-3.0-or-later
// The comet that the Database functions work on, held for the whole run.
#pragma once

#include <cstdint>

#include "elements/comet_record.h"

// Written by the Database functions: each reads the chosen comet into this
// buffer, shows or edits it here and writes it from here; the comet picker
// leaves the last record it listed. The ephemeris request reads its comet in
// here too, for the run and the appulse search to take its name from.
extern CometRecord CurrentComet;
// The record chosen in the comet picker, which its callers read. Written by
// the picker alone, when the user chooses with RETURN.
extern std::int16_t SelectedComet;

// The buffer and the choice back to their start-up values.
void ResetElementsState();
