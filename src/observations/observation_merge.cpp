// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_merge.h"

#include <algorithm>

#include "platform/dos.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"

void ArrivingObservations::Reserve(std::size_t count) {
  records_.reserve(count);
  places_.reserve(count);
}

bool ArrivingObservations::Add(const ObservationRecord& observation, std::string identity) {
  if (!places_.try_emplace(std::move(identity), records_.size()).second) {
    ++repeated_;
    return false;
  }
  records_.push_back(observation);
  return true;
}

std::optional<std::size_t> ArrivingObservations::Find(const std::string& identity) const {
  const auto place = places_.find(identity);
  if (place == places_.end()) return std::nullopt;
  return place->second;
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
  // The new ones newest first by their places, those of one time in the
  // order they came.
  struct Fresh {
    double when;
    const ObservationRecord* record;
  };
  std::vector<Fresh> fresh;
  for (std::size_t n = 0; n < records.size(); ++n)
    if (!there[n]) fresh.push_back({ObservationTime(records[n]), &records[n]});
  merged.added = fresh.size();
  std::stable_sort(fresh.begin(), fresh.end(), [](const Fresh& a, const Fresh& b) { return a.when > b.when; });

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
