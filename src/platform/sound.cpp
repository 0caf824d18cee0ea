// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {
SoundDevice* installed = nullptr;
}

SoundDevice* InstallSoundDevice(SoundDevice* device) { return std::exchange(installed, device); }

void SoundBell() {
  if (installed != nullptr) installed->Bell();
}

void Delay(int milliseconds) {
  if (installed != nullptr) {
    installed->Pause(milliseconds);
  } else {
    Sleep(milliseconds);
  }
}

void Sleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
