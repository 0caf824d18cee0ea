// SPDX-License-Identifier: GPL-3.0-or-later
// One comet's orbital elements as the elements files hold them, and the few
// rules every function follows to read and write those files.
//
// An elements file is a plain run of 302-byte records with no header or
// trailer: record n (counted from 0) occupies bytes 302 n to 302 n + 301, and
// a trailing partial record is not counted. The record is little-endian, its
// fields packed without gaps; reals are the 6-byte reals of the platform, so a
// decoded record holds every real at stored precision.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/counted_string.h"
#include "platform/record_file.h"
#include "screen/number_input.h"

inline constexpr std::size_t kCometRecordSize = 302;
using CometRecordBytes = std::array<std::uint8_t, kCometRecordSize>;

// Record numbers are Integers wherever the user sees them, so a file must not
// grow past this many records.
inline constexpr std::int32_t kMaxCometRecords = 32767;

struct CometRecord {
  CountedString<32> comet_name;
  CountedString<12> provisional_designation;
  CountedString<10> discovery_date;
  CountedString<10> epoch_text;
  // Work field of the short information, which computes the next return into
  // the record in memory; what a file holds here is never read.
  double return_year = 0;
  std::array<CountedString<40>, 4> remarks;  // remarks[0] is remark line 1
  double period_years = 0;                   // years, 0 to 5000
  double equinox = 0;                        // of the angles: 1950 or 2000
  double perihelion_distance = 0;            // q, AU
  double eccentricity = 0;
  double arg_perihelion = 0;  // degrees
  double ascending_node = 0;  // degrees
  double inclination = 0;     // degrees
  double magnitude_m0 = 0;    // m = M0 + 5 log delta + 2.5 N log r
  double magnitude_n = 0;
  double perihelion_day = 0;  // day of the month with its fraction
  std::int16_t perihelion_month = 0;
  std::int16_t perihelion_year = 0;
};

// What the input form lets into a record: each real strictly between its
// bounds, the year and month from the first to the last value, a period from
// 0 to kMaxPeriodYears and an equinox of 1950 or 2000.
inline constexpr WholeRange kPerihelionYearRange{1801, 2399};
inline constexpr WholeRange kPerihelionMonthRange = kMonthRange;
inline constexpr OpenRange kPerihelionDayRange{0, 32};
inline constexpr OpenRange kPerihelionDistanceRange{0, 11};
inline constexpr OpenRange kEccentricityRange{0, 1.2};
inline constexpr OpenRange kAngleRange{0, 360};
inline constexpr OpenRange kMagnitudeM0Range{-10, 30};
inline constexpr OpenRange kMagnitudeNRange{-10, 25};
inline constexpr double kMaxPeriodYears = 5000;

CometRecordBytes EncodeCometRecord(const CometRecord& record);
// Any 302 bytes decode: a length byte above a text's capacity reads as the
// capacity, and every real byte pattern gives a finite value.
CometRecord DecodeCometRecord(const CometRecordBytes& bytes);

// The elements file `name` (without extension) in `directory`, which ends in
// "/" or is empty for the current directory.
std::string ElementsFilePath(std::string_view directory, std::string_view name);

// Record n of an elements file opened with record size kCometRecordSize;
// writing at the record count appends.
CometRecord ReadCometRecord(RecordFile& file, std::int32_t n);
void WriteCometRecord(RecordFile& file, std::int32_t n, const CometRecord& record);

// The comet as a title names it, in UTF-8: "NEOWISE (C/2020 F3)", or its
// name or its designation alone where the record has only one.
std::string CometTitle(const CometRecord& comet);

// How the input form stores its texts: the name padded with blanks to 32; an
// empty designation as 12 blanks, one of 1 to 3 characters as typed and a
// longer one padded to 12; dates padded to 10.
std::string PadCometName(std::string_view name);
std::string PadDesignation(std::string_view designation);
std::string PadDateText(std::string_view text);
