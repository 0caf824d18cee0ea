#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A comet typed into the input form through the terminal lands in a new
# elements file as one 302-byte record.
source "$(dirname "$0")/driver.sh"

start_program
wait_for " Input Elements"
keys Enter
wait_for "Input name of comet"
for text in "Halley" "1P" "1758" "76.0" "1986 02 19" "2000" "1986" "2" "9.45" "0.587" "0.967" \
            "111.86" "58.86" "162.24" "5.5" "4" "seen by eye" "" "" ""; do
  keys -l "$text"
  keys Enter
done
wait_for "Take over data ?"
[[ "$(row 9)" == "Day of perihelion         :  9.45000000"* ]] || fail "the day as accepted"
keys Enter
wait_for " Verify Input"    # back in the Database menu

[ "$(stat -c %s "$WORK/Komet.dat")" = 302 ] || fail "Komet.dat should hold one record"
record=$(od -An -tx1 -v "$WORK/Komet.dat" | tr -d ' \n')
[ "${record:0:14}" = "2048616c6c6579" ] || fail "name: ${record:0:14}"           # 32, "Halley"
[ "${record:66:6}" = "023150" ] || fail "designation: ${record:66:6}"             # 2, "1P"
[ "${record:596:8}" = "0200c207" ] || fail "month and year: ${record:596:8}"      # 2, 1986

keys Left                   # the EXIT menu
wait_row 8 " E X I T"
keys Enter
wait_exit 0
