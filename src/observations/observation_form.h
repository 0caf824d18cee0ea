// SPDX-License-Identifier: GPL-3.0-or-later
// What the input, verify and correction screens of an observation share: the
// frame of the form, the legends of the code letters, the entry rules of
// the fields that both the input and the correction check, and the UT date
// and time of day from the observer's clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/number_input.h"

// The legends of the code letters from `legend_column` on rows 10, 11 and 14
// to 16, beside the fields they explain.
void WriteObservationLegends(int legend_column);
// The heading, the observer's name and address, the rules between the
// groups of fields, the group titles and the legends; the observer texts in
// `value_colour`, the rest in LabelText. The window is the screen.
void WriteObservationFrame(int value_colour, int legend_column);

// The day of an observation's date, 1 to 31.
NumberCheck ObservationDay(std::string_view text);
// A year of four characters that are a whole number.
NumberCheck FourCharacterYear(std::string_view text);

// A checked entry: the text to store, or nothing when the typed text is
// refused.
using EntryRule = std::optional<std::string> (*)(std::string_view typed);
// Edits the field until `rule` takes the text; every refusal rings.
std::string AskEntry(int col, int row, int width, EntryRule rule);
// The same in a form that ESC leaves from any field: nothing then.
std::optional<std::string> AskEntryOrEscape(int col, int row, int width, EntryRule rule);

// A number of at least three characters: a magnitude of 9 is refused, as
// its decimal is meant to be given (9.0).
bool IsNumberOfThreeCharacters(std::string_view text);
// Such a number as typed: the aperture and the FST.
std::optional<std::string> NumberEntry(std::string_view typed);
// "[" (fainter than) and ":" (uncertain) around a magnitude of at least
// three characters, wherever they were typed: "[" first, ":" last, in 6
// characters.
std::optional<std::string> BrightnessEntry(std::string_view typed);
// ">" (larger than) in front of a diameter of at least three characters, in 5.
std::optional<std::string> ComaEntry(std::string_view typed);
// The aperture of the input form, in 4.
std::optional<std::string> ApertureEntry(std::string_view typed);
// The tail length of the input form: nothing, or a number with an optional
// ">", in 5.
std::optional<std::string> TailEntry(std::string_view typed);
// The tail length of the correction: nothing counts as 0, and one character
// alone, which cannot be a length with its decimal, is no tail; anything
// longer is a number of at least three characters.
std::optional<std::string> CorrectedTailEntry(std::string_view typed);

// The key of a one-letter field, upper-cased: RETURN, ESC when it `counts`,
// or a character the field editor takes; every other key is passed over.
std::uint8_t ReadLetterKey(bool escape_counts);

// The time of day in thousandths of a day, rounded, 0 to 999.
double DayThousandths(double hours, double minutes);

struct UtDate {
  std::int16_t day, month, year;
  double day_thousandths;
};
// The UT date and time of an observation from the date and time on the
// observer's clock and the configured correction, written as hours.minutes
// (1.30 is 1 h 30 min, -0.30 is 30 minutes less). The day moves through the
// Modified Julian Date, which also carries an impossible day forward (31
// February becomes the 3rd of March, or the 2nd in a leap year).
UtDate UtFromClock(std::int16_t day, std::int16_t month, std::int16_t year, double hours, double minutes,
                   double ut_correction);
