// The observation that the Observations functions work on, and the choice
// of the observation picker, held for the whole run.
#pragma once

#include <cstdint>

#include "observations/observation_record.h"

// The input form builds the new observation here; the other functions read
// the chosen observation into it, show or edit it here and write it from here.
extern ObservationRecord CurrentObservation;
// The record chosen in the observation picker, as the position its callers
// read.
extern std::int32_t ChosenObservationPosition;
// The picker's own name for the choice it shares with the comet picker.
extern std::int16_t& SelectedObservation;

// Set by the ICQ conversion while the user picks the range to convert: the
// picker then says on row 24 which end of the range it asks for, the first
// (step 0) or the last (step 1).
extern bool IcqPickMode;
extern std::int16_t IcqPickStep;

// The buffer, the choice and the conversion flags back to their start-up
// values.
void ResetObservationsState();
