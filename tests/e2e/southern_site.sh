#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An observer at Cape Town (33.9 deg south, 18.4 deg east, on UT + 2) sets
# the site on the configuration screen; Orbivex.cfg keeps the southern
# latitude, and the commands that read it plan that night in its nautical
# twilight. A name that two comets share is refused with the list of them;
# one that two records of one comet share takes the first.
# Arguments: orbivex, orbivex-import, orbivex-tonight, orbivex-ephemeris.
source "$(dirname "$0")/driver.sh"

IMPORT=$2
TONIGHT=$3
EPHEMERIS=$4
HERE=$(cd "$(dirname "$0")" && pwd)
(cd "$WORK" && "$IMPORT" "$HERE/../../data/CometEls.txt" > /dev/null) || fail "no elements file"

start_program
open_configuration
wait_for "C O N F I G U R A T I O N"
keys Down k                  # the UT correction
keys -l -- "-2"
keys Enter Down Down Down k  # the latitude
keys -l -- "-33.9"
keys Enter
wait_row 16 "Observatories Latitude         : -33.90"
keys Down k                  # the longitude
keys -l -- "-18.4"
keys Enter
wait_row 17 "Observatories Longitude        : -18.40"
keys Escape
wait_for "Take over data ?"
keys Enter                   # Yes
wait_for " Fileviewer"
keys Right                   # EXIT
wait_row 8 " E X I T"
keys Enter
wait_exit 0
# The latitude, -33.90 as a 6-byte real, at byte 35 of the record.
[ "$(od -An -tx1 -j 35 -N 6 "$WORK/Orbivex.cfg" | tr -d ' ')" = "869a99999987" ] ||
  fail "the latitude stored: $(od -An -tx1 -j 35 -N 6 "$WORK/Orbivex.cfg")"

cd "$WORK"
night=$("$TONIGHT" --date 2024-06-21 --twilight nautical 2>/dev/null) || fail "orbivex-tonight: status $?"
[ "$(sed -n 1p <<<"$night")" = "Night of 2024-06-21 at latitude -33.90, longitude -18.40 (positive to the west)" ] ||
  fail "orbivex-tonight: $(sed -n 1p <<<"$night")"
[[ "$(sed -n 2p <<<"$night")" == "Evening limit 2024-06-21 16:4"*" of nautical twilight" ]] ||
  fail "orbivex-tonight: $(sed -n 2p <<<"$night")"

status=0
err=$("$EPHEMERIS" --count 1 schwassmann 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] || fail "orbivex-ephemeris schwassmann: status $status"
grep -qF '  #4 29P (Schwassmann-Wachmann)' <<<"$err" || fail "orbivex-ephemeris schwassmann: $err"
grep -qF '  #5 73P (Schwassmann-Wachmann)' <<<"$err" || fail "orbivex-ephemeris schwassmann: $err"
err=$("$EPHEMERIS" --count 1 hale 2>&1 >/dev/null) || fail "orbivex-ephemeris hale: status $?"
grep -qF '"hale" names 2 records of C/1995 O1: #7 (Hale-Bopp) is taken, not #8 (Hale-Bopp 1997)' <<<"$err" ||
  fail "orbivex-ephemeris hale: $err"
