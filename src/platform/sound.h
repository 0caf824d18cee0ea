// The speaker and the pauses.
#pragma once

// The terminal bell; rung by every refused input.
void SoundBell();
// A real pause; the screen is brought up to date first, since the user is
// meant to read it meanwhile.
void Delay(int milliseconds);

// Test doubles take the place of the bell and the clock while installed.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual void Bell() = 0;
  virtual void Pause(int milliseconds) = 0;
};
void InstallSoundDevice(SoundDevice* device);  // nullptr: the real ones
