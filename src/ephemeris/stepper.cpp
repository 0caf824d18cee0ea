// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/stepper.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/numeric.h"
#include "platform/pascal_text.h"

EphemerisStepper StartEphemeris(const OrbitSetup& orbit, const EphemerisRequest& request, const ObservingSite& site,
                                const TwilightLimits& twilight) {
  EphemerisStepper stepper;
  stepper.orbit = orbit;
  stepper.frame = OutputFrameOf(orbit, request.t_eqx_out);
  stepper.request = request;
  stepper.site = SiteHorizon(site);
  stepper.t = request.t_first;
  stepper.twilight = twilight;
  stepper.age.epoch = orbit.epoch;
  return stepper;
}

namespace {

// Every position of the run, and the one before its first, is computed here.
EphemerisPoint PointAt(const EphemerisStepper& stepper, double t, TextSink line_out) {
  return {DateFromMjd(MjdFromCenturies(t)), CometPositionAt(stepper.orbit, stepper.frame, t, line_out)};
}

// The epoch one step before the first position, as NextEpoch would count
// back to it.
double EpochBefore(const EphemerisRequest& request) {
  if (request.mode_u) return request.t_first - request.step_centuries;
  return NextEpoch(request, -1, request.t_first);
}

}  // namespace

EphemerisPoint ComputePoint(const EphemerisStepper& stepper, TextSink line_out) {
  return PointAt(stepper, stepper.t, line_out);
}

double NextEpoch(const EphemerisRequest& request, int k, double t) {
  if (request.mode_u) return t + request.step_centuries;
  const CalendarDate next = DateFromMjd(k * request.step + request.jd0 - 2400000.5);
  return CenturiesFromMjd(MjdFromDate(next.day, next.month, next.year, next.hour));
}

const EphemerisRow& CompleteRow(EphemerisStepper& stepper, const EphemerisPoint& point, TextSink line_out) {
  const EphemerisRequest& request = stepper.request;
  const CalendarDate& date = point.date;
  const CometPosition& position = point.position;
  EphemerisRow& row = stepper.row;
  if (!position.integrated)
    if (const std::optional<std::string> note = NoteOnce(stepper.age, MjdFromCenturies(stepper.t))) line_out(*note);

  const SexagesimalParts ra_parts = SplitPosition(position.ra);
  const SexagesimalParts dec_parts = SplitPosition(position.dec);
  if (stepper.k == 1) {
    const CometPosition before = PointAt(stepper, EpochBefore(request), line_out).position;
    stepper.previous_ra = before.ra;
    stepper.previous_dec = before.dec;
  }
  const ApparentMotion motion =
      MotionBetween(stepper.previous_ra, stepper.previous_dec, position.ra, position.dec, request.step);
  stepper.previous_ra = position.ra;
  stepper.previous_dec = position.dec;

  row.row_year = date.year;
  row.row_month = date.month;
  row.row_day = date.day;
  row.ra_hours = ra_parts.whole;
  row.ra_minutes = ra_parts.minutes;
  row.ra_seconds = ra_parts.seconds;
  row.dec_degrees = dec_parts.whole;
  row.dec_minutes = dec_parts.minutes;
  row.dec_seconds = dec_parts.seconds;
  row.magnitude = position.magnitude;
  row.apparent_motion = motion.apparent_motion;
  row.earth_distance = position.earth_distance;
  row.sun_distance = position.sun_distance;

  const MoonState moon = MoonCircumstances(date.day, date.month, date.year, date.hour, stepper.site, line_out);
  // The time of calculation as a time of the row's date. A twilight limit
  // counted on past 24 h (or back before 0 h) has already moved the row to
  // the next (or the previous) date, which must not move the altitude a
  // further day.
  const double time_of_day = request.request_time - 24 * std::floor(request.request_time / 24);
  row.altitude = HorizonAltitude(date.day, date.month, date.year, time_of_day, position.ra, position.dec, stepper.site);

  // The time column of M and E is the limit of the row's own date, while
  // the positions keep the time of day of the first date's limit.
  if (request.mode_m || request.mode_e) {
    const DarkSkyNight night =
        NightOfDate(date.day, date.month, date.year, stepper.site, stepper.twilight, request.twilight_depth);
    stepper.twilight = night.limits;
    const TwilightLimits& limits = stepper.twilight;
    if (night.dark) {
      row.time_hours = request.mode_m ? limits.morning_limit_hours : limits.evening_limit_hours;
      row.time_minutes = request.mode_m ? limits.morning_limit_minutes : limits.evening_limit_minutes;
    } else {
      row.time_hours = night.lowest_sun.hours;
      row.time_minutes = night.lowest_sun.minutes;
    }
    const std::string_view lowest = "the Sun's lowest point";
    if (night.dark_all_day && !stepper.told_dark_all_day) {
      line_out("Dark all day from " + ScreenDate(date) + " (" + TwilightKind(request.twilight_depth) +
               " twilight): the time is " + std::string(night.dark ? "that of the last limits" : lowest));
      stepper.told_dark_all_day = true;
    } else if (!night.dark && !night.dark_all_day && !stepper.told_no_night) {
      line_out("No " + TwilightKind(request.twilight_depth) + " night from " + ScreenDate(date) + ": the time is " +
               std::string(lowest));
      stepper.told_no_night = true;
    }
  }
  if (request.mode_t) {
    row.time_hours = std::trunc(request.request_time);
    row.time_minutes = astro::Frac(request.request_time) * 60;
  }
  row.moon_up = moon.moon_above_horizon;
  row.moon_percent = moon.moon_illuminated_percent;
  row.position_angle = motion.position_angle;

  stepper.t = NextEpoch(request, stepper.k, stepper.t);
  ++stepper.k;
  return row;
}
