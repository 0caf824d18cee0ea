// SPDX-License-Identifier: GPL-3.0-or-later
// Keys read by the screens' loops, the error signal of every input check,
// and the standard questions: wait for RETURN, a letter answer, Yes or No.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/panel.h"

// The error signal of every input check: the bell, then a pause of 300 ms.
void Beep();

// Reads a key into LastKey; the zero byte of an extended key is replaced by
// its scan code when that is waiting.
std::uint8_t ReadCommandKey();
// Reads a key into LastKey when one is waiting, as the long computations do
// between their steps; LastKey is then ESC when the user stopped them.
void ReadWaitingKey();

void WaitForReturn(int x, int y);
// Waits for one of `answers` (capital letters, or ESC), whatever the case
// typed; cursor and function keys are none of them.
std::uint8_t ReadAnswer(std::string_view answers);
// "Take over data ?" with Yes and No at (x,y); true for Yes.
bool AskTakeOver(int x, int y);
// The answer to a Yes/No question whose "Yes        No " stands at (x,y):
// either cursor key toggles, RETURN confirms, every other key is ignored;
// true for Yes.
bool ChooseYesOrNo(int x, int y, FieldColours highlight, FieldColours plain);
