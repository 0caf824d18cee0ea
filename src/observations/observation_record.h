// SPDX-License-Identifier: GPL-3.0-or-later
// One observation of a comet in the field set of the International Comet
// Quarterly, as the observation files hold it.
//
// An observation file is a plain run of 320-byte records with no header or
// trailer, the newest observation first: record n (counted from 0) occupies
// bytes 320 n to 320 n + 319, and a trailing partial record is not counted.
// The record is little-endian, its fields packed without gaps. Most values are
// kept as the texts the observer typed, so that the ICQ line repeats them
// exactly as they were entered.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/counted_string.h"
#include "platform/record_file.h"

inline constexpr std::size_t kObservationRecordSize = 320;
using ObservationRecordBytes = std::array<std::uint8_t, kObservationRecordSize>;

// Record numbers are Integers wherever the user sees them, so a file must not
// grow past this many records.
inline constexpr std::int32_t kMaxObservationRecords = 32767;

struct ObservationRecord {
  CountedString<32> comet_name;               // padded with blanks to 32 on input
  CountedString<12> provisional_designation;  // a "P" in it marks a periodic comet
  std::int16_t obs_year = 0;                  // the date is a UT date
  std::int16_t obs_month = 0;
  std::int16_t obs_day = 0;
  double day_thousandths = 0;         // UT time of day, a whole number 0..999
  CountedString<1> magnitude_method;  // S, B, P, M ...; a blank if none
  CountedString<1> instrument_type;   // L, R, T, M, B, E ...; a blank if none
  CountedString<2> degree_of_condensation;
  // The second character is a carriage return (13) when the entry was ended
  // after one key.
  CountedString<2> magnitude_reference;
  CountedString<2> focal_ratio;
  CountedString<5> coma_diameter;  // optionally preceded by ">"
  CountedString<5> tail_length;    // optionally preceded by ">"; may be blank
  CountedString<5> observer_code;
  CountedString<6> brightness;  // an optional "[" first, the number, an optional ":" last
  CountedString<4> aperture;
  CountedString<4> magnification;
  CountedString<4> tail_position_angle;      // three characters used
  CountedString<4> fst;                      // stored and shown, never converted
  std::array<CountedString<50>, 4> remarks;  // remarks[0] is remark line 1
};

ObservationRecordBytes EncodeObservationRecord(const ObservationRecord& record);
// Any 320 bytes decode: a length byte above a text's capacity reads as the
// capacity, and every real byte pattern gives a finite value.
ObservationRecord DecodeObservationRecord(const ObservationRecordBytes& bytes);

// The observation file `name` (without extension) in `directory`, which ends
// in "/" or is empty for the current directory.
std::string ObservationsFilePath(std::string_view directory, std::string_view name);

// Record n of an observation file opened with record size
// kObservationRecordSize; writing at the record count appends.
ObservationRecord ReadObservationRecord(RecordFile& file, std::int32_t n);
void WriteObservationRecord(RecordFile& file, std::int32_t n, const ObservationRecord& record);

// The one record a newly created observation file starts with: every text
// empty, 1 January 1995 at 0 h UT.
ObservationRecord PlaceholderObservation();

// A stored brightness taken apart: "[" first for "not seen, fainter than",
// ":" last for an uncertain estimate, and the number between them without
// its blanks.
struct BrightnessParts {
  std::string number;
  bool fainter;
  bool uncertain;
};
BrightnessParts SplitBrightness(std::string_view stored);

// The UT date and the time of day as stored (a damaged record's too) in one
// number that orders observations by time.
double ObservationTime(const ObservationRecord& o);
// Whether `a` was observed after `b`.
inline bool ObservedLater(const ObservationRecord& a, const ObservationRecord& b) {
  return ObservationTime(a) > ObservationTime(b);
}

// The time of day to a hundredth of a day, as an ICQ line gives it: the last
// digit of the thousandths rounds the hundredths but never carries into the
// tenths, and the hundredths are never 00, so the line never moves to
// another day or shows a time of exactly 0 h. 1 to 99.
int DayHundredths(double day_thousandths);
