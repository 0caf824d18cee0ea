#include "observations/state.h"

#include "screen/state.h"

ObservationRecord CurrentObservation;
std::int32_t ChosenObservationPosition;
std::int16_t& SelectedObservation = SelectedComet;
bool IcqPickMode;
std::int16_t IcqPickStep;

void ResetObservationsState() {
  CurrentObservation = ObservationRecord{};
  ChosenObservationPosition = 0;
  IcqPickMode = false;
  IcqPickStep = 0;
}
