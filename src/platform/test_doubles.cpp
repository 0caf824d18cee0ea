// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/test_doubles.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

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

KeyScript::KeyScript(std::initializer_list<KeyStep> steps) {
  Add(steps);
  InstallKeySource(this);
}

KeyScript::~KeyScript() { InstallKeySource(nullptr); }

void KeyScript::Add(std::initializer_list<KeyStep> steps) {
  for (const KeyStep& step : steps) bytes_.insert(bytes_.end(), step.bytes.begin(), step.bytes.end());
}

bool KeyScript::Finished() const {
  for (int byte : bytes_)
    if (byte >= 0) return false;
  return true;
}

std::uint8_t KeyScript::Read() {
  // A waiting read lets any idle polls go by.
  while (!bytes_.empty() && bytes_.front() < 0) bytes_.pop_front();
  if (bytes_.empty()) throw KeyScriptExhausted();
  const int byte = bytes_.front();
  bytes_.pop_front();
  return static_cast<std::uint8_t>(byte);
}

bool KeyScript::Pressed() {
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

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
