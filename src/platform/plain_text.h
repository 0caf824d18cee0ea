// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers and counts written for people and programs outside the screen:
// CSV columns, messages, the labels of a picture.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A real with `decimals` places and no padding; no sign on a value that
// rounds to 0, so that "-0.0" never stands in a column.
std::string CsvNumber(double x, int decimals);
void AppendCsvNumber(std::string& text, double x, int decimals);
// A stored text (code page 437) as a CSV field: in UTF-8 without the blanks
// around it, and in quotes, with its quotes doubled, when it holds a comma, a
// quote or a line end.
std::string CsvText(std::string_view stored);
// "1 observation", "3 observations".
std::string Plural(std::size_t count, std::string_view one, std::string_view many);
