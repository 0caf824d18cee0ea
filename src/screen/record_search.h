// SPDX-License-Identifier: GPL-3.0-or-later
// The search of a record file by a name and a designation, which the comets
// and the observations share: the search form, the rule that makes a record
// a hit, the scratch file Temp.Dat of the hits and the result file they can
// be saved in. Everything stands in the dialog panel (10,8)-(70,24).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "screen/disk_space.h"

// What the user typed on the form, without its blanks.
struct SearchTexts {
  std::string name;
  std::string number;
};

struct SearchMatch {
  bool hit;
  // The record's name and designation without their blanks: a hit is stored so.
  std::string name;
  std::string number;
};

// A record is found by a name or number contained in its stored texts,
// blanks and letter case as they stand, or by texts equal to its own once
// the blanks are gone from both.
SearchMatch MatchSearch(std::string_view name, std::string_view number, const SearchTexts& search);

struct RecordSearch {
  std::string_view title;  // at (15,2) of the form
  std::size_t record_size;
  DiskEstimate estimate;  // taken at the start, and for every record saved
  // Whether the record is a hit; a hit is changed into what Temp.Dat holds.
  std::function<bool(std::span<std::uint8_t> record, const SearchTexts& search)> take;
};

// The search of a record type that names its comet in `comet_name` and
// `provisional_designation`: each record is decoded into `buffer`, which
// afterwards holds the last record searched, and a hit is stored with the
// blanks gone from those two texts.
template <typename Record, typename Bytes>
RecordSearch NamedRecordSearch(std::string_view title, DiskEstimate estimate, Record& buffer,
                               Record (*decode)(const Bytes&), Bytes (*encode)(const Record&)) {
  const auto take = [&buffer, decode, encode](std::span<std::uint8_t> record, const SearchTexts& search) {
    Bytes bytes;
    std::copy(record.begin(), record.end(), bytes.begin());
    buffer = decode(bytes);
    const SearchMatch match = MatchSearch(buffer.comet_name, buffer.provisional_designation, search);
    if (!match.hit) return false;
    buffer.comet_name = match.name;
    buffer.provisional_designation = match.number;
    bytes = encode(buffer);
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return true;
  };
  return {title, std::tuple_size_v<Bytes>, estimate, take};
}

// The whole dialog on the file at `active_path`: the form, the search into
// Temp.Dat, "Comets found : " and the result file. The name of the result
// file when the user wants it to be the active one.
std::optional<std::string> RunRecordSearch(const RecordSearch& search, const std::string& active_path);
