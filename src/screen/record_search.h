// The search of a record file by a name and a designation, which the comets
// and the observations share: the search form, the rule that makes a record
// a hit, the scratch file Temp.Dat of the hits and the result file they can
// be saved in. Everything stands in the dialog panel (10,8)-(70,24).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// The whole dialog on the file at `active_path`: the form, the search into
// Temp.Dat, "Comets found : " and the result file. The name of the result
// file when the user wants it to be the active one.
std::optional<std::string> RunRecordSearch(const RecordSearch& search, const std::string& active_path);
