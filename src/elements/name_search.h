// SPDX-License-Identifier: GPL-3.0-or-later
// How a text typed outside the program finds a comet by its name or
// designation, in the elements file and among the observations alike:
// letter case and blanks do not matter.
#pragma once

#include <string>
#include <string_view>

// What a search compares: the text with letter case aside (for the letters
// of code page 437 that have two) and its blanks gone, so that "c/1995 o1"
// finds the "C/1995O1" the comet search stores.
std::string SearchForm(std::string_view text);
// Whether a name or a designation holds `wanted`, a SearchForm that is not
// empty.
bool NameOrDesignationHolds(std::string_view name, std::string_view designation, std::string_view wanted);
