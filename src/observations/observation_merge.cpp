// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_merge.h"

#include <unordered_set>

#include "observations/observation_text.h"
#include "platform/dos.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"

namespace {

std::vector<ObservationRecord> ReadAll(RecordFile& file) {
  std::vector<ObservationRecord> records;
  const std::int32_t count = file.Size();
  records.reserve(static_cast<std::size_t>(count));
  for (std::int32_t n = 0; n < count; ++n) records.push_back(ReadObservationRecord(file, n));
  return records;
}

}  // namespace

MergedObservations MergeObservations(const std::vector<ObservationRecord>& file,
                                     const std::vector<ObservationRecord>& arriving,
                                     const ObservationIdentity& identity) {
  MergedObservations merged;
  std::unordered_set<std::string> known;
  for (const ObservationRecord& o : file) known.insert(identity(o));
  std::vector<ObservationRecord> fresh;
  for (const ObservationRecord& o : arriving) {
    if (known.insert(identity(o)).second)
      fresh.push_back(o);
    else
      ++merged.already;
  }
  merged.added = fresh.size();
  SortNewestFirst(fresh);

  merged.records.reserve(file.size() + fresh.size());
  auto next = fresh.begin();
  for (const ObservationRecord& o : file) {
    for (; next != fresh.end() && ObservedLater(*next, o); ++next) merged.records.push_back(*next);
    merged.records.push_back(o);
  }
  merged.records.insert(merged.records.end(), next, fresh.end());
  return merged;
}

ObservationImport ImportObservations(std::string_view path, const std::vector<ObservationRecord>& arriving,
                                     const ObservationIdentity& identity) {
  ObservationImport result;
  RecordFile old_file(kObservationRecordSize);
  result.existed = FileNameExists(path);
  std::vector<ObservationRecord> file;
  if (result.existed) {
    try {
      if (old_file.Open(path)) file = ReadAll(old_file);
    } catch (const RunTimeError& error) {
      result.failure = error;
    }
    if (!old_file.IsOpen() || result.failure) {
      result.outcome = ObservationImport::Outcome::kCannotRead;
      return result;
    }
  }
  MergedObservations merged = MergeObservations(file, arriving, identity);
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
    for (std::size_t n = 0; n < merged.records.size(); ++n)
      WriteObservationRecord(replacement.file(), static_cast<std::int32_t>(n), merged.records[n]);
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
