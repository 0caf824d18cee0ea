#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Hale-Bopp exported for GUIDE, ECU and Skymap on the road a user takes; each
# file holds exactly the lines of its layout. The second argument is the
# importer that makes the elements file.
source "$(dirname "$0")/driver.sh"

IMPORT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
(cd "$WORK" && "$IMPORT" "$HERE/ephemeris_comets.txt" > /dev/null) || fail "no elements file"

# export_hale_bopp name: the highlighted export into name.txt.
export_hale_bopp() {
  keys Enter
  wait_for "Please enter name of converted file"
  keys -l "$1"
  keys Enter
  wait_for "End of File"
  keys Up Enter             # record 1 of 0..2
  wait_for "Exit = [ESC]      Continue = [RETURN]"
  keys Escape
  wait_for " Fileviewer"
}

# The file holds exactly the given lines, each ended by CR LF.
expect_lines() {
  local file=$1
  shift
  cmp <(printf '%s\r\n' "$@") "$file" || fail "$(basename "$file"): $(cat -A "$file")"
}

start_program
wait_for " Input Elements"
keys Right Right Right      # Tools
wait_for " Fileviewer"

keys Down Down              # Convert to GUIDE
export_hale_bopp guide
# Name and designation in 43 columns, the date as day, month and year, the
# constant 0.0000000, q, e, i, the perihelion argument, the node, 2000.0, M0, N.
GUIDE="$(printf '%-43s' "Hale-Bopp (C/1995 O1   )")29.02990  3 1997   0.0000000   0.9220460   0.9949050"
GUIDE+="  89.7572000 130.6979000 281.7618000 2000.0  -2.0   4.00"
[ ${#GUIDE} = 151 ] || fail "the GUIDE line of this test is ${#GUIDE} long"
expect_lines "$WORK/guide.txt" "$GUIDE"

keys Down                   # Convert to ECU
export_hale_bopp ecu
# The name line, then equinox, date, q, e, perihelion argument, node, i, N, M0.
ECU=" E  C  2000  1997   3 29.030  0.922  0.9949 130.698  281.762   89.757 4.0  -2.0"
[ ${#ECU} = 79 ] || fail "the ECU line of this test is ${#ECU} long"
expect_lines "$WORK/ecu.txt" " Hale-Bopp       C/1995 O1 " "$ECU"

keys Down                   # Convert to Skymap
export_hale_bopp skymap
# Name, designation, date, q, e, perihelion argument, node, i, M0, N.
SKYMAP="$(printf '%-32s' Hale-Bopp)  C/1995 O1    1997  3 29.030 0.922046 0.994905 130.698 281.762  89.757 -2.0  4.0"
[ ${#SKYMAP} = 113 ] || fail "the Skymap line of this test is ${#SKYMAP} long"
expect_lines "$WORK/skymap.txt" "$SKYMAP"

keys Right                  # EXIT
wait_row 8 " E X I T"
keys Enter
wait_exit 0
