#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One ephemeris on the road a user takes: Hale-Bopp picked from an elements
# file, 30 positions computed, saved as text and compared with the file
# expected: the elements, of epoch 2026, moved back to 1997 under the
# planets' pull. The second argument is the importer that makes the elements
# file.
source "$(dirname "$0")/driver.sh"

IMPORT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
(cd "$WORK" && "$IMPORT" "$HERE/ephemeris_comets.txt" > /dev/null) || fail "no elements file"

start_program
wait_for " Input Elements"
keys Right Right
wait_for " Calculate Ephemerides"
keys Enter
wait_for "End of File"
keys Up Enter               # record 1 of 0..2
wait_for "Take over data ?"
[[ "$(row 3)" == "Name of the comet         : Hale-Bopp"* ]] || fail "the report of the comet picked"
keys Enter
wait_for "Date of 1. position"
keys k 1 Enter Down k 3 Enter Down k 1997 Enter Down Down Down k 30 Enter
wait_row 10 "Iterations                 :      30"
keys Escape
wait_for " Watch Calculations"  # the run is over and the menu back
keys Down Down Down Enter   # Save Positions (TXT)
wait_for "Please write name of file"
keys k h b Enter
wait_row 11 "File name : hb"
keys Escape
wait_for " Watch Calculations"
[ -f "$WORK/hb.Txt" ] || fail "no hb.Txt"
cmp "$WORK/hb.Txt" "$HERE/ephemeris_expected.txt" || fail "hb.Txt differs from ephemeris_expected.txt"

keys Right Right            # Tools, then EXIT
wait_row 8 " E X I T"
keys Enter
wait_exit 0
