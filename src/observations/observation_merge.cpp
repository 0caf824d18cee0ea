// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_merge.h"

#include <unordered_set>

#include "elements/name_search.h"
#include "observations/observation_text.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"

namespace {

// What makes an observation the one it is, as one text.
std::string Identity(const ObservationRecord& o) {
  constexpr char kSeparator = '\0';
  return SearchForm(o.provisional_designation) + kSeparator + std::to_string(o.obs_year) + "-" +
         std::to_string(o.obs_month) + "-" + std::to_string(o.obs_day) + "." +
         std::to_string(DayHundredths(o.day_thousandths)) + kSeparator + SearchForm(o.observer_code) + kSeparator +
         SearchForm(o.magnitude_method) + kSeparator + WithoutBlanks(o.brightness);
}

std::vector<ObservationRecord> ReadAll(RecordFile& file) {
  std::vector<ObservationRecord> records;
  const std::int32_t count = file.Size();
  records.reserve(static_cast<std::size_t>(count));
  for (std::int32_t n = 0; n < count; ++n) records.push_back(ReadObservationRecord(file, n));
  return records;
}

}  // namespace

bool IsSameObservation(const ObservationRecord& a, const ObservationRecord& b) { return Identity(a) == Identity(b); }

MergedObservations MergeObservations(const std::vector<ObservationRecord>& file,
                                     const std::vector<ObservationRecord>& arriving) {
  MergedObservations merged;
  std::unordered_set<std::string> known;
  for (const ObservationRecord& o : file) known.insert(Identity(o));
  std::vector<ObservationRecord> fresh;
  for (const ObservationRecord& o : arriving) {
    if (known.insert(Identity(o)).second)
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

ObservationImport ImportObservations(std::string_view path, const std::vector<ObservationRecord>& arriving) {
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
  MergedObservations merged = MergeObservations(file, arriving);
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
