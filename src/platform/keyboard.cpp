// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard.h"

#include <deque>
#include <stdexcept>

#include "platform/terminal.h"

namespace {

KeySource* installed = nullptr;
// The scan code of an extended key waits here after its zero byte was read.
std::deque<std::uint8_t> pending;

void Fill(bool wait) {
  if (!pending.empty()) return;
  if (!TerminalActive()) throw std::logic_error("no keyboard: neither a terminal nor a key script");
  const TerminalKey key = ReadTerminalKey(wait);
  for (int i = 0; i < key.count; ++i) pending.push_back(key.bytes[i]);
}

}  // namespace

void InstallKeySource(KeySource* source) {
  installed = source;
  pending.clear();
}

std::uint8_t ReadKey() {
  if (installed != nullptr) return installed->Read();
  Fill(true);
  const std::uint8_t byte = pending.front();
  pending.pop_front();
  return byte;
}

bool KeyPressed() {
  if (installed != nullptr) return installed->Pressed();
  Fill(false);
  return !pending.empty();
}
