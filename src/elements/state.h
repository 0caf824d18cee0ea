// The comet that the Database functions work on, held for the whole run.
#pragma once

#include <cstdint>

#include "elements/comet_record.h"

// Every function reads the chosen comet into this buffer, shows or edits it
// here and writes it from here.
extern CometRecord CurrentComet;
// The record chosen in the comet picker, as the position its callers read.
extern std::int32_t ChosenCometPosition;

// The buffer and the choice back to their start-up values.
void ResetElementsState();
