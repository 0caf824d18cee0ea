// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/test_doubles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "platform/whole_transfer.h"

namespace {

std::vector<int> KeyBytes(Key key) {
  switch (key) {
    case Key::Up:
      return {0, kUp};
    case Key::Down:
      return {0, kDown};
    case Key::Left:
      return {0, kLeft};
    case Key::Right:
      return {0, kRight};
    case Key::PgUp:
      return {0, kPageUp};
    case Key::PgDn:
      return {0, kPageDown};
    case Key::Home:
      return {0, 'G'};
    case Key::End:
      return {0, 'O'};
    case Key::Enter:
      return {kKeyReturn};
    case Key::Esc:
      return {kKeyEscape};
    case Key::Backspace:
      return {kKeyBackspace};
    case Key::Tab:
      return {kKeyTab};
    case Key::F1:
      return {0, 59};
    case Key::F10:
      return {0, 68};
  }
  return {};
}

}  // namespace

KeyStep::KeyStep(const char* text) : KeyStep(std::string_view(text)) {}
KeyStep::KeyStep(std::string_view text) {
  for (char ch : text) bytes.push_back(static_cast<std::uint8_t>(ch));
}
KeyStep::KeyStep(Key key) : bytes(KeyBytes(key)) {}
KeyStep::KeyStep(Idle idle) : bytes(static_cast<std::size_t>(idle.polls), -1) {}
KeyStep::KeyStep(Meanwhile event) : bytes{-2}, action(std::move(event.action)) {}

KeyScript::KeyScript(std::initializer_list<KeyStep> steps) {
  Add(steps);
  InstallKeySource(this);
}

KeyScript::~KeyScript() { InstallKeySource(nullptr); }

void KeyScript::Add(std::initializer_list<KeyStep> steps) {
  for (const KeyStep& step : steps) {
    bytes_.insert(bytes_.end(), step.bytes.begin(), step.bytes.end());
    if (step.action) actions_.push_back(step.action);
  }
}

void KeyScript::RunActions() {
  while (!bytes_.empty() && bytes_.front() == -2) {
    bytes_.pop_front();
    const std::function<void()> action = std::move(actions_.front());
    actions_.pop_front();
    action();
  }
}

bool KeyScript::Finished() const {
  for (int byte : bytes_)
    if (byte >= 0) return false;
  return true;
}

std::uint8_t KeyScript::Read() {
  // A waiting read lets any idle polls go by.
  for (RunActions(); !bytes_.empty() && bytes_.front() < 0; RunActions()) bytes_.pop_front();
  if (bytes_.empty()) throw KeyScriptExhausted();
  const int byte = bytes_.front();
  bytes_.pop_front();
  return static_cast<std::uint8_t>(byte);
}

bool KeyScript::Pressed() {
  RunActions();
  if (bytes_.empty()) return false;
  if (bytes_.front() < 0) {
    bytes_.pop_front();
    return false;
  }
  return true;
}

SoundRecorder::SoundRecorder() : previous_(InstallSoundDevice(this)) {}
SoundRecorder::~SoundRecorder() { InstallSoundDevice(previous_); }

FixedDate::FixedDate(DosDate fixed) : date(fixed) { InstallDateSource(this); }
FixedDate::~FixedDate() { InstallDateSource(nullptr); }

FixedFreeSpace::FixedFreeSpace(std::int32_t free_bytes) : bytes(free_bytes) { InstallFreeSpaceSource(this); }
FixedFreeSpace::~FixedFreeSpace() { InstallFreeSpaceSource(nullptr); }

CapturingPrinter::CapturingPrinter(bool is_connected) : connected(is_connected) { InstallPrinterPort(this); }
CapturingPrinter::~CapturingPrinter() { InstallPrinterPort(nullptr); }
bool CapturingPrinter::Submit(const std::string& job) {
  jobs.push_back(job);
  return true;
}

FailingWrites::FailingWrites(int allowed_writes) : allowed(allowed_writes) { InstallWriteGate(this); }
FailingWrites::~FailingWrites() { InstallWriteGate(nullptr); }
bool FailingWrites::Allow(const std::string&) {
  if (allowed <= 0) return false;
  --allowed;
  return true;
}

ScratchDirectory::ScratchDirectory() : previous_(CurrentDirectory()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orbivex-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch directory");
  path_ = pattern + "/";
  if (::chdir(pattern.c_str()) != 0) throw std::runtime_error("cannot enter the scratch directory");
}

ScratchDirectory::~ScratchDirectory() {
  if (::chdir(previous_.c_str()) != 0) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

FileLock TakenLock(std::string_view path, Replace what) {
  FileLock lock;
  if (lock.Take(path, 0, what) != LockOutcome::kTaken) throw std::runtime_error("the lock cannot be taken");
  return lock;
}

LockHeldElsewhere::LockHeldElsewhere(std::string_view path, Replace what)
    : fd_(::open(LockFilePath(path, what).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
  if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("the lock cannot be held");
}

LockHeldElsewhere::~LockHeldElsewhere() { Release(); }

void LockHeldElsewhere::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
