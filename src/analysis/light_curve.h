// SPDX-License-Identifier: GPL-3.0-or-later
// The light curve of one comet from the observer's own magnitude estimates:
// which observations are the comet's, and for each the distances r from the
// Sun and delta from the Earth at its instant, computed as the program's
// ephemeris computes a position, and the magnitude reduced to delta = 1 AU.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/text_sink.h"
#include "elements/comet_record.h"
#include "ephemeris/position.h"
#include "ephemeris/state.h"
#include "observations/observation_record.h"
#include "screen/configuration.h"

// A magnitude estimate outside this is a typing error, not a comet.
inline constexpr ClosedRange kEstimateRange{-30, 40};

// One observation of the light curve.
struct LightCurvePoint {
  double mjd;              // UT
  std::string brightness;  // as stored, without the blanks around it
  double magnitude;
  bool upper_limit;                // "[": not seen, fainter than
  bool uncertain;                  // ":"
  std::string observer;            // the ICQ code without the blanks around it, code page 437
  char method;                     // the magnitude method letter, upper-case; ' ' when none
  std::optional<double> aperture;  // cm; none when the record's text is no number
  CometPosition position;          // magnitude: that of the law of the elements
  double reduced;                  // m - 5 log delta
};

// Which observations are the comet's: those whose name or designation holds
// the text the user gave for it; for a record number ("#3"), those that
// carry the record's own name or designation, so that "1P" takes in no
// "C/2021 P1".
struct ObservationChoice {
  std::string text;  // a SearchForm
  bool record_number;
  std::string name, designation;  // the record's, as SearchForms
  std::string shown;              // the choice in words, in UTF-8

  bool Holds(const ObservationRecord& o) const;
};
ObservationChoice ObservationsOfComet(std::string_view comet_text, const CometRecord& comet);

// An observation of the comet that cannot be a point of the curve, with
// what a selection tests of it.
struct LeftOutObservation {
  enum class Why { kNoDate, kNoMagnitude } why;
  std::optional<double> mjd;  // UT; none without a possible date and time
  std::string observer;       // as in LightCurvePoint
  char method;
  bool uncertain;
};
using LeftOutNote = std::function<void(const LeftOutObservation& o)>;

// The records of an observation file, handed one after the other to the
// function it is called with: a large file need not be held whole.
using ObservationTaker = std::function<void(const ObservationRecord& o)>;
using ObservationRecords = std::function<void(const ObservationTaker& take)>;

// The points of the comet's observations among `records` (an observation
// file's, in the order of its records), oldest first; at most `expected` of them are
// made room for at once. A record without a possible date or without a
// magnitude is left out and `left_out` told; the solvers' rare warnings go
// to `message`.
std::vector<LightCurvePoint> LightCurvePoints(const ObservationRecords& records, std::size_t expected,
                                              const ObservationChoice& choice, const OrbitSetup& orbit,
                                              TextSink message, const LeftOutNote& left_out);
std::vector<LightCurvePoint> LightCurvePoints(const std::vector<ObservationRecord>& records,
                                              const ObservationChoice& choice, const OrbitSetup& orbit,
                                              TextSink message, const LeftOutNote& left_out);
