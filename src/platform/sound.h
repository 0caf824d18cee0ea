// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker and the pauses. Every bell of the program rings here: the
// screen kit's Beep and a bell character written to the screen alike.
#pragma once

// The bell of the speaker in place; silent when there is none.
void SoundBell();
// A pause of the speaker in place; a real one when there is none.
void Delay(int milliseconds);

// The terminal is the speaker while it runs: its bell rings, and a pause
// shows the screen first, since the user is meant to read it meanwhile. Test
// doubles take its place while they are installed.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual void Bell() = 0;
  virtual void Pause(int milliseconds) = 0;
};
// Returns the device that was in place, for the new one to put back when it
// goes; nullptr: none.
SoundDevice* InstallSoundDevice(SoundDevice* device);
// A real pause without a screen to show.
void Sleep(int milliseconds);
