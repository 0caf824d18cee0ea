#include "platform/sound.h"

#include <chrono>
#include <thread>

#include "platform/terminal.h"

namespace {
SoundDevice* installed = nullptr;
}

void InstallSoundDevice(SoundDevice* device) { installed = device; }

void SoundBell() {
  if (installed != nullptr) {
    installed->Bell();
  } else {
    TerminalBell();
  }
}

void Delay(int milliseconds) {
  if (installed != nullptr) {
    installed->Pause(milliseconds);
    return;
  }
  PresentScreen();
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
