// SPDX-License-Identifier: GPL-3.0-or-later
// What an ephemeris request leaves for the run, and the table of positions the
// run leaves for the listing, the text file and the printout. Held in memory
// only, for the whole program run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "astro/frames.h"
#include "astro/horizon.h"
#include "ephemeris/elements_age.h"
#include "ephemeris/twilight.h"
#include "platform/counted_string.h"
#include "propagator/comet_motion.h"

// How a comet moves from its elements: under the planets' pull from the
// epoch of the elements, or, as planetarium programs have it, on the conic
// of the elements alone.
enum class Motion { kIntegrated, kTwoBody };

// A comet's orbit prepared for the Kepler solver.
struct OrbitSetup {
  double t_peri = 0;  // perihelion, Julian centuries from 2000.0
  double q = 0;       // perihelion distance, AU
  double e = 0;
  double t_eqx_elements = 0;  // equinox of the elements on the century scale
  Matrix3 orientation{};
  double m0 = 0;  // brightness parameters of the magnitude formula
  double n = 0;
  // The epoch of osculation, when the record's epoch text names one.
  std::optional<ElementsEpoch> epoch;
  // The motion integrated from that epoch, shared by the copies of the
  // setup; none for two-body motion.
  std::shared_ptr<CometMotion> motion;
};

// The series of dates of one run.
struct EphemerisRequest {
  std::int16_t day = 0;  // first position
  std::int16_t month = 0;
  std::int16_t year = 0;
  double step = 0;                    // days between positions, at least 1
  std::int16_t iterations = 0;        // number of positions, 1..365
  CountedString<1> time_mode_letter;  // "U", "M", "E" or "T"
  // Exactly one is 1 once the request screen is confirmed.
  std::uint8_t mode_u = 0;
  std::uint8_t mode_m = 0;
  std::uint8_t mode_e = 0;
  std::uint8_t mode_t = 0;
  double request_time = 0;    // time of calculation, decimal hours UT
  double t_first = 0;         // first position, Julian centuries from 2000.0
  double step_centuries = 0;  // (request_time / 24 + step) / 36525
  double jd0 = 0;             // Julian date of the first position
  double t_eqx_out = 0;       // output equinox: 2000.0
  // The Sun's depth below the horizon at the limits of M and E, degrees.
  double twilight_depth = kAstronomicalTwilight;
};

// One computed position.
struct EphemerisRow {
  std::int16_t row_year = 0;
  std::int16_t row_month = 0;
  std::int16_t row_day = 0;
  // Right ascension and declination in whole parts, truncated. A negative
  // declination carries its sign in the degrees; only a declination between
  // -1 and 0 degrees carries it in the minutes (or, below one arcminute, in
  // the seconds).
  std::int8_t ra_hours = 0;
  std::int8_t dec_degrees = 0;
  std::int8_t ra_minutes = 0;
  std::int8_t dec_minutes = 0;
  std::int8_t ra_seconds = 0;
  std::int8_t dec_seconds = 0;
  double magnitude = 0;
  double apparent_motion = 0;  // arcseconds per hour
  double position_angle = 0;   // degrees, north through east
  double earth_distance = 0;   // AU, after the light-time correction
  double sun_distance = 0;     // AU
  double moon_percent = 0;     // illuminated part of the Moon's disc
  double altitude = 0;         // degrees, at the time of calculation of the row's date
  double time_hours = 0;       // the time column
  double time_minutes = 0;
  std::uint8_t moon_up = 0;
};

inline constexpr int kEphemerisTableRows = 366;

// The comet and the series of dates of the next run: written by the request
// screens (ephemeris/request.h).
extern OrbitSetup CurrentOrbit;
extern EphemerisRequest CurrentRequest;
// Rows 1..kEphemerisTableRows; reach them through TableRow. Written by the
// run; the appulse search clears the rows whose memory it uses.
extern std::array<EphemerisRow, kEphemerisTableRows> EphemerisTable;
// Rows written by the last run, and the comet's title for its outputs;
// written by the run.
extern std::int16_t PositionCount;
extern CountedString<32> ephemeris_comet_title;
// The note that the run used the elements more than a year from their
// epoch (ElementsAgeNote), empty when it did not; the text file's heading
// carries it. Written by the run.
extern std::string ephemeris_age_note;
// The twilight limits of the last date that had both; a date without them
// keeps these. Written by the run, and by the request for its first date.
extern TwilightLimits Twilight;
// An ephemeris has been calculated in this run, so the table can be shown,
// saved and printed (RequireEphemeris). Set by the ephemeris run; cleared by
// the appulse search, which uses the table's memory.
extern bool EphemerisReady;

inline EphemerisRow& TableRow(int row) { return EphemerisTable[static_cast<std::size_t>(row - 1)]; }

// The observer's site as the configuration holds it now.
ObservingSite ConfiguredSite();

// Every value above back to its start-up value.
void ResetEphemerisState();
