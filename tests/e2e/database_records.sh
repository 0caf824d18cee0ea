#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The upkeep of an elements file on the road a user takes: a comet's report,
# one element corrected, one comet moved and one copied, Hale-Bopp sought into
# a file of its own, one comet deleted. The second argument is the importer
# that makes the elements file: Encke, Hale-Bopp, Tsuchinshan-ATLAS.
source "$(dirname "$0")/driver.sh"

IMPORT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
(cd "$WORK" && "$IMPORT" "$HERE/ephemeris_comets.txt" > /dev/null) || fail "no elements file"
KOMET="$WORK/Komet.dat"
cp "$KOMET" "$WORK/imported.dat"

start_program
wait_for " Input Elements"

keys Down Enter             # Verify Input
wait_for "End of File"
keys Up Enter               # record 1 of 0..2
wait_for "Please press [RETURN]"
[ "$(row 3)" = "Name of the comet         : Hale-Bopp" ] || fail "the name reported"
[ "$(row 9)" = "Year of perihelion        :           1997" ] || fail "the year reported"
[ "$(row 12)" = "Distanz of perihelion  q  :    0.922046000" ] || fail "q reported"
keys Enter
wait_for " Short Information"

keys Down Down Enter        # Correct Data
wait_for "End of File"
keys Enter                  # record 2, Tsuchinshan-ATLAS
wait_for "k = correction"
for _ in $(seq 14); do keys Down; done
keys k
keys -l "7.5"
keys Enter
wait_row 17 "Param. of brightness  M0  :  7.5"
keys Escape
wait_for "Take over data ?"
keys Enter
wait_for " Move Datarecords"
# Only M0 of record 2 changed, from 6.5 to the Real48 of 7.5.
{ head -c $((2 * 302 + 280)) "$WORK/imported.dat"; printf '\x83\x00\x00\x00\x00\x70'
  tail -c +$((2 * 302 + 287)) "$WORK/imported.dat"; } | cmp - "$KOMET" || fail "the correction"

# A perihelion on the 30th made February: the day is refused and asked again.
keys Enter                  # Correct Data again
wait_for "End of File"
keys Enter                  # record 2, Tsuchinshan-ATLAS
wait_for "k = correction"
for _ in $(seq 8); do keys Down; done
keys k
keys -l "30"
keys Enter
wait_row 11 "Day of perihelion         : 30.0000000"
keys Up k 2 Enter           # the month
wait_row 11 "Day of perihelion         : .........."
keys -l "28.5"
keys Enter
wait_row 11 "Day of perihelion         : 28.5000000"
keys Escape
wait_for "Take over data ?"
keys Enter
wait_for " Move Datarecords"
# Day 28.5 as a Real48, then month 2.
[ "$(record "$KOMET" 302 2 | od -An -tx1 -j 292 -N 8 | tr -d ' ')" = "8500000000640200" ] ||
  fail "the perihelion date"
cp "$KOMET" "$WORK/corrected.dat"

keys Down Enter             # Move Datarecords
wait_for "End of File"
keys Up Up Enter            # record 0, Encke
wait_for "Which position should the data be written to ?   0 - 3"
keys Down Down Down Enter   # behind the last record
wait_for " Delete Datarecords"
{ for n in 1 2 0; do record "$WORK/corrected.dat" 302 $n; done; } | cmp - "$KOMET" || fail "the order after the move"
cp "$KOMET" "$WORK/moved.dat"

keys Down Down Down Enter   # Copy Elements
wait_for "End of File"
keys Enter                  # record 2, Encke
wait_for "Which position should the elements be copied to ?   0 - 3"
keys Enter                  # in front of record 0
wait_for " Seek Comets"
{ for n in 2 0 1 2; do record "$WORK/moved.dat" 302 $n; done; } | cmp - "$KOMET" || fail "the file after the copy"
cp "$KOMET" "$WORK/copied.dat"

keys Up Enter               # Seek Comets
wait_for "S E E K    C O M E T S"
keys k
keys -l "Hale"
keys Enter
wait_row 11 "Name of comet   : Hale"
keys Escape
wait_for "Comets found :   1"
keys y
wait_for "Name of file         :"
keys -l "hale"
keys Enter
wait_for "Activate this file (y/n) ? :"
keys n
wait_for " Copy Elements"
# Hale-Bopp with its name and designation without blanks, the rest as it was.
[ "$(stat -c %s "$WORK/hale.Dat")" = 302 ] || fail "hale.Dat should hold one record"
[ "$(counted "$WORK/hale.Dat" 0)" = "Hale-Bopp" ] || fail "the name found"
[ "$(counted "$WORK/hale.Dat" 33)" = "C/1995O1" ] || fail "the designation found"
cmp <(tail -c +47 "$WORK/hale.Dat") <(record "$KOMET" 302 1 | tail -c +47) || fail "the record found"

keys Up Enter               # Delete Datarecords
wait_for "End of File"
keys Up Up Enter            # record 1, Hale-Bopp
wait_for "Comet 1 will be deleted   (   Exit = [ESC]     Delete  = [RETURN]   )"
keys Enter
wait_for " Seek Comets"
{ for n in 0 2 3; do record "$WORK/copied.dat" 302 $n; done; } | cmp - "$KOMET" || fail "the file after the deletion"

keys Left                   # EXIT
wait_row 8 " E X I T"
keys Enter
wait_exit 0
[ ! -e "$WORK/Temp.Dat" ] || fail "Temp.Dat left behind"
