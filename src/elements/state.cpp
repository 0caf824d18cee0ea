// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/state.h"

CometRecord CurrentComet;
std::int16_t SelectedComet;

void ResetElementsState() {
  CurrentComet = CometRecord{};
  SelectedComet = 0;
}
