#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An appulse search on the road a user takes: Hale-Bopp through 1997 against
# the Messier objects of the demo folder, at the default distance of 5 deg.
# The second argument is the importer that makes the elements file.
source "$(dirname "$0")/driver.sh"

IMPORT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
(cd "$WORK" && "$IMPORT" "$HERE/ephemeris_comets.txt" > /dev/null) || fail "no elements file"
cp "$HERE/../../data/Objects.txt" "$WORK/" || fail "no objects file"

start_program
wait_for " Input Elements"
keys Right Right
wait_for " Find Appulses"
keys Down Down Down Down Enter
wait_for "End of File"
keys Up Enter               # record 1 of 0..2
wait_for "Date of 1. position"
[[ "$(row 3)" != *"Take over data ?"* ]] || fail "the search asks to take over the elements"
keys k 1 Enter Down k 1 Enter Down k 1997 Enter
wait_row 7 "Year  (YYYY)               :     1997"
keys Escape
# The search is over: its counters stay until RETURN.
wait_for "Please press [RETURN]"
[ "$(row 7)" = "365 days calculated" ] || fail "the days counted"
[[ "$(row 9)" =~ ^" "*[0-9]+" appulses found"$ ]] || fail "the appulses counted"
# The elements of the list are of epoch 2026: moved under the planets'
# pull, they need no word of their age.
[[ "$(row 3)" != *"Elements of epoch"* ]] || fail "a word of the elements' age"
keys Enter
wait_for " Watch Calculations"  # and the menu is back

LIST="$WORK/Encount.txt"
[ -f "$LIST" ] || fail "no Encount.txt"
[ "$(head -c 63 "$LIST" | iconv -f CP437 -t UTF-8)" = "Object  Date    Distance(°)   Koordinates      Altitude   Comet" ] ||
  fail "the heading of Encount.txt"
[ "$(sed -n 2p "$LIST")" = "$(printf '%50s\r' '')" ] || fail "the second line of Encount.txt"
LINES=$(($(wc -l < "$LIST") - 2))
[ "$LINES" -gt 20 ] || fail "only $LINES appulses"
# Every appulse line ends in CR LF, lies within the distance and names the
# comet after its altitude.
while IFS= read -r line; do
  [ "${line: -1}" = $'\r' ] || fail "no CR LF: $line"
  awk -v d="${line:18:5}" 'BEGIN { exit !(d <= 5.00) }' || fail "beyond the distance: $line"
  [[ "$line" =~ [0-9]\.[0-9]"  Hale-Bopp        C/1995 O1   "$'\r'$ ]] || fail "the comet of: $line"
done < <(tail -n +3 "$LIST")
# The comet passed M 93 on 1997 August 28 and 29 at 0.71 deg.
grep -q "^M 93  1997  8 29   0\.7[0-2]" "$LIST" || fail "no appulse to M 93 on 1997-08-29"

# A search that finds nothing says that it takes the list of the last one.
printf 'FAR    12 00.0   -89 00\r\n' > "$WORK/Objects.txt"
keys Enter                  # Find Appulses again
wait_for "End of File"
keys Up Enter
wait_for "Date of 1. position"
keys Escape
wait_for "Please press [RETURN]"
[ "$(row 9)" = "  0 appulses found" ] || fail "appulses found far from the path"
[ "$(row 15)" = "No appulse found: Encount.txt deleted" ] || fail "no word of the list that went"
[ ! -e "$LIST" ] || fail "Encount.txt is still there"
keys Enter
wait_for " Watch Calculations"

# The listing has nothing to show now.
keys Up Up Up Enter         # Watch Calculations
wait_for "No ephemeride calculated  !"
keys Enter
wait_for " Watch Calculations"

keys Right Right            # Tools, then EXIT
wait_row 8 " E X I T"
keys Enter
wait_exit 0
