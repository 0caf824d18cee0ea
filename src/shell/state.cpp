// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state.h"

#include "elements/state.h"
#include "ephemeris/state.h"
#include "observations/state.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/configuration.h"
#include "screen/state.h"

std::int16_t MenuIndex;
std::int16_t MenuChoice;
std::array<std::int16_t, kMenuCount + 1> RememberedHighlight;

void ResetProgramState() {
  ResetSharedState();
  ResetConfiguration();
  ResetElementsState();
  ResetObservationsState();
  ResetEphemerisState();
  ResetTextScreen();
  ApplyScheme("C");
  MenuIndex = 1;
  MenuChoice = 0;
  RememberedHighlight.fill(1);
}
