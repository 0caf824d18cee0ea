// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_merge.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "platform/dos.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"

void ArrivingObservations::Reserve(std::size_t count, std::size_t identity_size) {
  records_.reserve(count);
  identities_.reserve(count * identity_size);
  ends_.reserve(count);
  if (2 * count > slots_.size()) Grow(std::bit_ceil(2 * count));
}

std::string_view ArrivingObservations::IdentityOf(std::size_t place) const {
  const std::size_t begin = place == 0 ? 0 : ends_[place - 1];
  return std::string_view(identities_).substr(begin, ends_[place] - begin);
}

std::size_t ArrivingObservations::SlotOf(std::string_view identity) const {
  const std::size_t mask = slots_.size() - 1;
  const std::size_t hash = std::hash<std::string_view>{}(identity);
  std::size_t slot = hash & mask;
  while (slots_[slot] != 0 && IdentityOf(slots_[slot] - 1) != identity) slot = (slot + 1) & mask;
  return slot;
}

void ArrivingObservations::Grow(std::size_t slots) {
  slots_.assign(slots, 0);
  for (std::size_t place = 0; place < records_.size(); ++place) slots_[SlotOf(IdentityOf(place))] = place + 1;
}

bool ArrivingObservations::Add(const ObservationRecord& observation, std::string_view identity) {
  if (2 * (records_.size() + 1) > slots_.size()) Grow(std::max<std::size_t>(16, 2 * slots_.size()));
  const std::size_t slot = SlotOf(identity);
  if (slots_[slot] != 0) {
    ++repeated_;
    return false;
  }
  records_.push_back(observation);
  identities_.append(identity);
  ends_.push_back(identities_.size());
  slots_[slot] = records_.size();
  return true;
}

std::optional<std::size_t> ArrivingObservations::Find(std::string_view identity) const {
  if (slots_.empty()) return std::nullopt;
  const std::size_t slot = SlotOf(identity);
  if (slots_[slot] == 0) return std::nullopt;
  return slots_[slot] - 1;
}

MergedObservations MergeObservations(const std::vector<ObservationRecord>& file, const ArrivingObservations& arriving,
                                     const ObservationIdentity& identity) {
  MergedObservations merged;
  merged.already = arriving.repeated();
  const std::vector<ObservationRecord>& records = arriving.records();
  std::vector<bool> there(records.size(), false);
  for (const ObservationRecord& o : file) {
    const std::optional<std::size_t> place = arriving.Find(identity(o));
    if (place && !there[*place]) {
      there[*place] = true;
      ++merged.already;
    }
  }
  // The new ones, newest first, those of one time in the order they came.
  struct Fresh {
    double when;
    const ObservationRecord* record;
  };
  std::vector<Fresh> fresh;
  fresh.reserve(records.size());
  for (std::size_t n = 0; n < records.size(); ++n)
    if (!there[n]) fresh.push_back({ObservationTime(records[n]), &records[n]});
  merged.added = fresh.size();
  // Those of one time by their places in records: the order of a stable
  // sort, without the buffer it takes.
  std::sort(fresh.begin(), fresh.end(), [](const Fresh& a, const Fresh& b) {
    return a.when > b.when || (a.when == b.when && a.record < b.record);
  });

  merged.records.reserve(file.size() + fresh.size());
  auto next = fresh.begin();
  for (const ObservationRecord& o : file) {
    const double when = ObservationTime(o);
    for (; next != fresh.end() && next->when > when; ++next) merged.records.push_back(next->record);
    merged.records.push_back(&o);
  }
  for (; next != fresh.end(); ++next) merged.records.push_back(next->record);
  return merged;
}

ObservationImport ImportObservations(std::string_view path, const ArrivingObservations& arriving,
                                     const ObservationIdentity& identity) {
  ObservationImport result;
  RecordFile old_file(kObservationRecordSize);
  result.existed = FileNameExists(path);
  std::vector<ObservationRecord> file;
  if (result.existed) {
    try {
      if (old_file.Open(path)) file = ReadEveryRecord(old_file, DecodeObservationRecord);
    } catch (const RunTimeError& error) {
      result.failure = error;
    }
    if (!old_file.IsOpen() || result.failure) {
      result.outcome = ObservationImport::Outcome::kCannotRead;
      return result;
    }
  }
  const MergedObservations merged = MergeObservations(file, arriving, identity);
  result.added = merged.added;
  result.already = merged.already;
  result.records = merged.records.size();
  if (merged.added == 0) {
    result.outcome = ObservationImport::Outcome::kNothingNew;
    return result;
  }
  if (merged.records.size() > static_cast<std::size_t>(kMaxObservationRecords)) {
    result.outcome = ObservationImport::Outcome::kTooMany;
    return result;
  }
  try {
    ReplacementFile replacement(result.existed ? old_file.path() : std::string(path), kObservationRecordSize);
    WriteRecords(replacement.file(), merged.records.size(),
                 [&](std::size_t n) { return EncodeObservationRecord(*merged.records[n]); });
    if (result.existed) {
      replacement.CopyTrailingBytes(old_file);
      old_file.Close();
    }
    replacement.Commit();
  } catch (const RunTimeError& error) {
    result.outcome = ObservationImport::Outcome::kCannotWrite;
    result.failure = error;
  }
  return result;
}
