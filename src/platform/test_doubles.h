// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the platform's services in tests. Each one takes over its
// service for as long as it lives.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/file_lock.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/sound.h"
#include "platform/whole_transfer.h"

enum class Key { Up, Down, Left, Right, PgUp, PgDn, Home, End, Enter, Esc, Backspace, Tab, F1, F10 };

// KeyPressed answers "no key" this many times before the next key.
struct Idle {
  int polls;
};

// What happens elsewhere while the program waits for the next key: another
// program changes a file, say. It runs when the program asks for that key.
struct Meanwhile {
  std::function<void()> action;
};

struct KeyStep {
  KeyStep(const char* text);  // NOLINT: scripts read like the keys typed
  KeyStep(std::string_view text);
  KeyStep(Key key);          // NOLINT
  KeyStep(Idle idle);        // NOLINT
  KeyStep(Meanwhile event);  // NOLINT
  std::vector<int> bytes;    // -1 stands for one idle poll, -2 for the action
  std::function<void()> action;
};

// Thrown when the program waits for a key after the script has run out, so a
// test fails with a clear message instead of hanging.
struct KeyScriptExhausted : std::runtime_error {
  KeyScriptExhausted() : std::runtime_error("the key script is used up while the program waits for a key") {}
};

class KeyScript : public KeySource {
 public:
  KeyScript(std::initializer_list<KeyStep> steps = {});
  ~KeyScript() override;
  KeyScript(const KeyScript&) = delete;
  KeyScript& operator=(const KeyScript&) = delete;

  void Add(std::initializer_list<KeyStep> steps);
  bool Finished() const;  // every key has been read
  std::uint8_t Read() override;
  bool Pressed() override;

 private:
  // Runs the actions that stand before the next key or idle poll.
  void RunActions();
  std::deque<int> bytes_;
  std::deque<std::function<void()>> actions_;
};

// Counts the bells and adds up the pauses instead of sleeping.
class SoundRecorder : public SoundDevice {
 public:
  SoundRecorder();
  ~SoundRecorder() override;
  SoundRecorder(const SoundRecorder&) = delete;
  SoundRecorder& operator=(const SoundRecorder&) = delete;
  void Bell() override { ++beeps; }
  void Pause(int milliseconds) override { paused_ms += milliseconds; }
  int beeps = 0;
  long paused_ms = 0;

 private:
  SoundDevice* previous_;
};

class FixedDate : public DateSource {
 public:
  explicit FixedDate(DosDate date);
  ~FixedDate() override;
  DosDate Today() override { return date; }
  DosDate date;
};

class FixedFreeSpace : public FreeSpaceSource {
 public:
  explicit FixedFreeSpace(std::int32_t bytes);
  ~FixedFreeSpace() override;
  std::int32_t FreeDiskBytes(std::string_view) override { return bytes; }
  std::int32_t bytes;
};

class CapturingPrinter : public PrinterPort {
 public:
  explicit CapturingPrinter(bool is_connected = true);
  ~CapturingPrinter() override;
  bool Available() override { return connected; }
  bool Submit(const std::string& job) override;
  bool connected;
  std::vector<std::string> jobs;
};

// Lets `allowed` writes through, then makes every further write fail.
class FailingWrites : public WriteGate {
 public:
  explicit FailingWrites(int allowed_writes);
  ~FailingWrites() override;
  bool Allow(const std::string& path) override;
  int allowed;
};

// A fresh empty directory that is the current directory while it lives.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }  // ends in "/"

 private:
  std::string path_;
  std::string previous_;
};

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The lock of the file at `path`, taken at once as a writer of this program
// takes it, for a test that uses the replacements themselves.
FileLock TakenLock(std::string_view path, Replace what = Replace::kFileBehindName);

// The lock of the file at `path` as another ORBIVEX program holds it, until
// Release or the end of the stand-in.
class LockHeldElsewhere {
 public:
  explicit LockHeldElsewhere(std::string_view path, Replace what = Replace::kFileBehindName);
  ~LockHeldElsewhere();
  LockHeldElsewhere(const LockHeldElsewhere&) = delete;
  LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;
  void Release();

 private:
  int fd_ = -1;
};
