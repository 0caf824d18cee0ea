// SPDX-License-Identifier: GPL-3.0-or-later
// Dates and instants written for the world outside the program, in the
// order of ISO 8601: "2025-03-09", "2025-03-09 17:52".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "astro/calendar.h"

// `n` with zeros in front up to `width` digits: "05".
std::string ZeroPadded(std::int64_t n, std::size_t width);
// "2025-03-09".
std::string IsoDate(const CalendarDate& date);
// "2025-03-09 17:52" for an MJD, to the nearest minute.
std::string IsoDateAndTime(double mjd);

// The same appended to `text`, for a text built of many of them.
void AppendZeroPadded(std::string& text, std::int64_t n, std::size_t width);
void AppendIsoDate(std::string& text, const CalendarDate& date);
void AppendIsoDateAndTime(std::string& text, double mjd);
