// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/state.h"

ObservationRecord CurrentObservation;
std::int16_t SelectedObservation;

void ResetObservationsState() {
  CurrentObservation = ObservationRecord{};
  SelectedObservation = 0;
}
