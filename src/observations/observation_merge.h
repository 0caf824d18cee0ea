// SPDX-License-Identifier: GPL-3.0-or-later
// Observations made elsewhere (an archive of ICQ lines, say) brought into an
// observation file: each in its place by date among the file's own, and
// none that the file holds already.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "observations/observation_record.h"
#include "platform/run_time_error.h"

// What makes an observation the one it is, as a text: two records of one
// text are one observation. The ICQ import takes the observation's ICQ line.
using ObservationIdentity = std::function<std::string(const ObservationRecord&)>;

// The observations that arrive, in their order, each with its identity,
// which the caller has worked out once; an observation of an identity that
// came before is not taken again but counted.
class ArrivingObservations {
 public:
  // Room for that many, of identities of that length, from the start: what
  // is not filled costs address space only.
  void Reserve(std::size_t count, std::size_t identity_size);
  // False when one of that identity came before.
  bool Add(const ObservationRecord& observation, std::string_view identity);
  // Each identity once.
  const std::vector<ObservationRecord>& records() const { return records_; }
  // The place in records() of the one of that identity.
  std::optional<std::size_t> Find(std::string_view identity) const;
  // How many came again.
  std::size_t repeated() const { return repeated_; }

 private:
  std::string_view IdentityOf(std::size_t place) const;
  // The slot of `identity`: the one that holds its place, or the free one
  // where it goes.
  std::size_t SlotOf(std::string_view identity) const;
  void Grow(std::size_t slots);

  std::vector<ObservationRecord> records_;
  // The identities of the records one after the other, and where each
  // ends: an import of many thousand lines makes no text of each.
  std::string identities_;
  std::vector<std::size_t> ends_;
  // The places by identity, in the slot that the identity's hash names or
  // the first free one after it; 0 is a free slot, else the place + 1. At
  // most half the slots are taken.
  std::vector<std::size_t> slots_;
  std::size_t repeated_ = 0;
};

struct MergedObservations {
  // The file's records and the new ones, pointing into both.
  std::vector<const ObservationRecord*> records;
  std::size_t added = 0;
  std::size_t already = 0;  // arriving observations the file held, or that arrived twice
};

// The file's records in their order, newest first, with every arriving
// observation whose identity none of them has placed before the first
// record observed before it; observations of the same time keep the file's
// first, and the arriving ones among themselves keep their order.
MergedObservations MergeObservations(const std::vector<ObservationRecord>& file, const ArrivingObservations& arriving,
                                     const ObservationIdentity& identity);

struct ObservationImport {
  enum class Outcome {
    kWritten,
    kNothingNew,   // every observation was there already: the file is untouched
    kTooMany,      // more than kMaxObservationRecords: nothing written
    kCannotRead,   // the file stands there but cannot be read
    kCannotWrite,  // the new version could not be made or put in place
  };
  Outcome outcome = Outcome::kWritten;
  bool existed = false;
  std::size_t added = 0, already = 0;
  std::size_t records = 0;  // what the file holds, or would hold
  // Why a file that was opened could not be read, or why it could not be
  // written.
  std::optional<RunTimeError> failure;
};

// The arriving observations merged into the observation file at `path`,
// which is created when it does not exist; `identity` is that of the file's
// records. The file is read and its new version written in blocks of many
// records; the new version is written beside the file and takes its place
// in one step, so that the file is either as it was or complete; a partial
// record at its end stays there.
ObservationImport ImportObservations(std::string_view path, const ArrivingObservations& arriving,
                                     const ObservationIdentity& identity);
