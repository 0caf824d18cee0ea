#include "elements/state.h"

CometRecord CurrentComet;
std::int32_t ChosenCometPosition;

void ResetElementsState() {
  CurrentComet = CometRecord{};
  ChosenCometPosition = 0;
}
