// SPDX-License-Identifier: GPL-3.0-or-later
// How a text typed outside the program finds a comet by its name or
// designation, in the elements file and among the observations alike:
// letter case and blanks do not matter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "elements/comet_record.h"

// What a search compares: the text with letter case aside (for the letters
// of code page 437 that have two) and its blanks gone, so that "c/1995 o1"
// finds the "C/1995O1" the comet search stores.
std::string SearchForm(std::string_view text);
// Whether a name or a designation holds `wanted`, a SearchForm that is not
// empty.
bool NameOrDesignationHolds(std::string_view name, std::string_view designation, std::string_view wanted);

// The records of an elements file that a text typed for one comet names,
// in the order of the file: those whose name or designation it matches
// exactly when there are any (the designation as stored, "C/2020 F3", or
// without its prefix, "2020 F3"; or the whole name), else every one whose
// name or designation holds it. `wanted` is a SearchForm that is not empty.
struct NamedRecords {
  std::vector<std::size_t> records;
  // Every one of them carries the same designation: a comet kept twice.
  bool one_comet = false;
};
NamedRecords RecordsNamed(const std::vector<CometRecord>& comets, std::string_view wanted);
