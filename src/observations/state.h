// SPDX-License-Identifier: GPL-3.0-or-later
// The observation that the Observations functions work on, and the choice
// of the observation picker, held for the whole run.
#pragma once

#include <cstdint>

#include "observations/observation_record.h"

// Written by the Observations functions: the input form builds the new
// observation here; the other functions read the chosen observation into
// it, show or edit it here and write it from here.
extern ObservationRecord CurrentObservation;
// The record chosen in the observation picker, which its callers read.
// Written by the picker alone, when the user chooses with RETURN.
extern std::int16_t SelectedObservation;

// The buffer and the choice back to their start-up values.
void ResetObservationsState();
