// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration record "Orbivex.cfg" and the observer identity "Beo.USR".
#pragma once

#include <array>
#include <cstdint>

#include "platform/counted_string.h"
#include "screen/configuration.h"

inline constexpr std::size_t kConfigRecordSize = 53;
inline constexpr std::size_t kObserverRecordSize = 113;

struct ObserverRecord {
  CountedString<20> first_name;
  CountedString<20> last_name;
  CountedString<25> address_line1;
  CountedString<36> address_line2;
  CountedString<5> observer_code;
  std::uint16_t reserved_word;
};

std::array<std::uint8_t, kConfigRecordSize> EncodeConfigRecord(const ConfigRecord& record);
ConfigRecord DecodeConfigRecord(const std::array<std::uint8_t, kConfigRecordSize>& bytes);
std::array<std::uint8_t, kObserverRecordSize> EncodeObserverRecord(const ObserverRecord& record);
ObserverRecord DecodeObserverRecord(const std::array<std::uint8_t, kObserverRecordSize>& bytes);

// From DataDirectory + "Orbivex.cfg", or the defaults when it cannot be read.
void LoadConfiguration();
// DataDirectory + "Orbivex.cfg" holds `record` afterwards.
// False, after telling the user, when it could not be written; the old
// file is then as it was.
bool SaveConfiguration(const ConfigRecord& record);
// DataDirectory + "Orbivex.cfg".
std::string ConfigurationPath();
// The five observer texts from DataDirectory + "Beo.USR" when it holds
// exactly one record; otherwise they stay empty.
void LoadObserverIdentity();
