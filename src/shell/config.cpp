// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/config.h"

#include <optional>

#include "platform/bytes.h"
#include "platform/real48.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "screen/record_rewrite.h"
#include "screen/state.h"

std::array<std::uint8_t, kConfigRecordSize> EncodeConfigRecord(const ConfigRecord& record) {
  std::array<std::uint8_t, kConfigRecordSize> bytes{};
  record.elements_file_name.Store(&bytes[0]);
  record.observations_file_name.Store(&bytes[9]);
  record.deepsky_file_name.Store(&bytes[18]);
  PutReal48(&bytes[27], record.ut_correction);
  record.display_mode.Store(&bytes[33]);
  PutReal48(&bytes[35], record.latitude);
  PutReal48(&bytes[41], record.longitude);
  PutReal48(&bytes[47], record.appulse_distance);
  return bytes;
}

ConfigRecord DecodeConfigRecord(const std::array<std::uint8_t, kConfigRecordSize>& bytes) {
  return ConfigRecord{
      .elements_file_name = CountedString<8>::Load(&bytes[0]),
      .observations_file_name = CountedString<8>::Load(&bytes[9]),
      .deepsky_file_name = CountedString<8>::Load(&bytes[18]),
      .ut_correction = GetReal48(&bytes[27]),
      .display_mode = CountedString<1>::Load(&bytes[33]),
      .latitude = GetReal48(&bytes[35]),
      .longitude = GetReal48(&bytes[41]),
      .appulse_distance = GetReal48(&bytes[47]),
  };
}

std::array<std::uint8_t, kObserverRecordSize> EncodeObserverRecord(const ObserverRecord& record) {
  std::array<std::uint8_t, kObserverRecordSize> bytes{};
  record.first_name.Store(&bytes[0]);
  record.last_name.Store(&bytes[21]);
  record.address_line1.Store(&bytes[42]);
  record.address_line2.Store(&bytes[68]);
  record.observer_code.Store(&bytes[105]);
  PutWord(&bytes[111], record.reserved_word);
  return bytes;
}

ObserverRecord DecodeObserverRecord(const std::array<std::uint8_t, kObserverRecordSize>& bytes) {
  return ObserverRecord{
      .first_name = CountedString<20>::Load(&bytes[0]),
      .last_name = CountedString<20>::Load(&bytes[21]),
      .address_line1 = CountedString<25>::Load(&bytes[42]),
      .address_line2 = CountedString<36>::Load(&bytes[68]),
      .observer_code = CountedString<5>::Load(&bytes[105]),
      .reserved_word = GetWord(&bytes[111]),
  };
}

namespace {

// Record 0 of DataDirectory + `name`, when the file opens and its number of
// records is one that `usable` accepts.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> ReadFirstRecord(const char* name, bool (*usable)(std::int32_t records)) {
  RecordFile file(N);
  if (!file.Open(DataDirectory + name) || !usable(file.Size())) return std::nullopt;
  std::array<std::uint8_t, N> bytes;
  file.Seek(0);
  file.Read(bytes.data());
  return bytes;
}

}  // namespace

void LoadConfiguration() {
  // A file without one whole record is taken as no file: reading it would end
  // every start of the program with an error the user could not get past.
  const auto bytes =
      ReadFirstRecord<kConfigRecordSize>("Orbivex.cfg", [](std::int32_t records) { return records >= 1; });
  UseConfiguration(bytes ? DecodeConfigRecord(*bytes) : DefaultConfiguration());
}

bool SaveConfiguration(const ConfigRecord& record) {
  // Written beside the old file, so a full disk keeps the old settings
  // instead of leaving an empty file behind.
  const auto bytes = EncodeConfigRecord(record);
  return WriteBeside(ConfigurationPath(), kConfigRecordSize,
                     [&bytes](ReplacementFile& file) { file.file().Write(bytes.data()); });
}

std::string ConfigurationPath() { return DataDirectory + "Orbivex.cfg"; }

void LoadObserverIdentity() {
  const auto bytes = ReadFirstRecord<kObserverRecordSize>("Beo.USR", [](std::int32_t records) { return records == 1; });
  if (!bytes) return;
  const ObserverRecord record = DecodeObserverRecord(*bytes);
  ObserverFirstName = record.first_name;
  ObserverLastName = record.last_name;
  ObserverAddressLine1 = record.address_line1;
  ObserverAddressLine2 = record.address_line2.view();
  ObserverCode = record.observer_code;
}
