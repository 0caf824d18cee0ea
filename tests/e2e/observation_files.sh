#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The upkeep of an observation file on the road a user takes: one observation
# looked at on both screens, one corrected, one moved, the Hale-Bopp ones
# sought into a file of their own, one deleted, and a new file created and
# made the one the menu works on.
source "$(dirname "$0")/driver.sh"

cat > "$WORK/observations.txt" <<'EOF'
Lemmon            | C/2025 A6 | 2025-11-02 | 17:45 | S | 4.7  | AA | 20.0 | L | 5 | 40 | 6.0  | 5 | 1.0  | 85  | TST01 | the newest
Tsuchinshan-ATLAS | C/2023 A3 | 2024-10-14 | 17:50 | S | 3.2  | AA | 5.0  | B |   | 10 | 8.0  | 7 | 15.0 | 100 | TST01 | the second
Hale-Bopp         | C/1995 O1 | 1997-04-12 | 20:00 | S | -0.6 | AA | 5.0  | B |   | 7  | 12.0 | 8 | 12.0 | 355 | TST01 | the third
Hale-Bopp         | C/1995 O1 | 1997-03-09 | 04:30 | S | -0.3 | AA | 5.0  | B |   | 7  | 15.0 | 7 | 10.0 | 340 | TST01 | the oldest
EOF
MAKE_OBSERVATIONS="$(dirname "$PROGRAM")/orbivex-make-observations"   # built beside the program
(cd "$WORK" && "$MAKE_OBSERVATIONS" observations.txt Vds > /dev/null) ||
  fail "no observation file"
VDS="$WORK/Vds.dat"
cp "$VDS" "$WORK/made.dat"

start_program
wait_for " Input Elements"
keys Right
wait_for " Input Observations"

keys Down Enter             # Verify Observations
wait_for "End of File"
keys Up Up Enter            # record 1 of 0..3
wait_for "Please press [RETURN]"
[[ "$(row 3)" == "Comet       : Tsuchinshan-ATLAS"*"Prov. Name  : C/2023 A3"* ]] || fail "the comet verified"
[ "$(row 8)" = "Date  (UT)  : 2024.10.14.743" ] || fail "the date verified"   # 17:50 is 743 thousandths
[[ "$(row 19)" == "Coma diamete: 8.0"* ]] || fail "the coma verified"
keys Enter
wait_row 1 "Remarks     : the second"
keys Enter
wait_for " Correct Observations"

keys Down Enter             # Correct Observations
wait_for "End of File"
keys Up Enter               # record 2, Hale-Bopp in April
wait_for "k = correction"
wait_row 8 "Brightness  :   -0.6"
keys Down Down Down Down Down k
keys -l -- "-0.9"
keys Enter
wait_row 8 "Brightness  :   -0.9"
keys Escape
wait_for "Take over data ?"
keys Enter
wait_for " Move Datarecords"
# The one byte of the magnitude's last digit, '6' turned '9', and nothing else.
CHANGED=$(cmp -l "$WORK/made.dat" "$VDS" | awk '{ print $1, $2, $3 }' || true)
[ "$CHANGED" = "$((2 * 320 + 93 + 1)) 66 71" ] || fail "the correction changed: $CHANGED"

# 31 February is refused once its month and year are typed: the day is asked again.
keys Enter                  # Correct Observations again
wait_for "End of File"
keys Up Enter               # record 2 again
wait_for "k = correction"
keys Down Down Down k       # the date
for text in 31 2 97; do
  keys -l "$text"
  keys Enter
done
wait_row 6 "Date (UT)  :    ... 2.1997"
keys -l "28"
keys Enter
keys -l "500"
keys Enter
wait_row 6 "Date (UT)  :    1997.2.28.500"
keys Escape
wait_for "Take over data ?"
keys Enter
wait_for " Move Datarecords"
[ "$(record "$VDS" 320 2 | od -An -tx1 -j 46 -N 6 | tr -d ' ')" = "cd0702001c00" ] || fail "the corrected date"
cp "$VDS" "$WORK/corrected.dat"

keys Down Enter             # Move Datarecords
wait_for "End of File"
keys Up Up Up Enter         # record 0, Lemmon
wait_for "Which position should the data be written to ?   0 - 4"
keys Down Down Down Enter   # in front of record 3
wait_for " Seek Observations"
{ for n in 1 2 0 3; do record "$WORK/corrected.dat" 320 $n; done; } | cmp - "$VDS" || fail "the order after the move"
cp "$VDS" "$WORK/moved.dat"

keys Down Down Down Enter   # Seek Observations
wait_for "S E E K    O B S E R V A T I O N S"
keys k
keys -l "Hale"
keys Enter
wait_row 11 "Name of comet   : Hale"
keys Escape
wait_for "Comets found :   2"
keys y
wait_for "Name of file         :"
keys -l "hb"
keys Enter
wait_for "Activate this file (y/n) ? :"
keys n
wait_for " Delete Datarecords"
[ "$(stat -c %s "$WORK/hb.Dat")" = 640 ] || fail "hb.Dat should hold two records"
# The Hale-Bopp records 1 and 3 in their order, name and designation
# without their blanks, every other field as it was.
for n in 0 1; do
  [ "$(counted "$WORK/hb.Dat" $((n * 320)))" = "Hale-Bopp" ] || fail "the name of found record $n"
  [ "$(counted "$WORK/hb.Dat" $((n * 320 + 33)))" = "C/1995O1" ] || fail "the designation of found record $n"
  cmp <(record "$WORK/hb.Dat" 320 $n | tail -c +47) <(record "$VDS" 320 $((2 * n + 1)) | tail -c +47) ||
    fail "found record $n"
done

keys Up Up Enter            # Delete Datarecords
wait_for "End of File"
keys Up Enter               # record 2, Lemmon
wait_for "Comet 2 will be deleted   (   Exit = [ESC]     Delete  = [RETURN]   )"
keys Enter
wait_for " Create New File"
{ for n in 0 1 3; do record "$WORK/moved.dat" 320 $n; done; } | cmp - "$VDS" || fail "the file after the deletion"

keys Down Enter             # Create New File
wait_for "Create new file (y/n):"
keys y
wait_for "Name of file         :"
keys -l "fresh"
keys Enter
wait_for "Activate this file (y/n) ? :"
keys y
wait_for " Seek Observations"
# One placeholder record: empty texts, 1 January 1995, time 0.
{ head -c 46 /dev/zero; printf '\xcb\x07\x01\x00\x01\x00'; head -c 268 /dev/zero; } | cmp - "$WORK/fresh.Dat" ||
  fail "fresh.Dat: $(od -An -tx1 "$WORK/fresh.Dat")"

keys Up Up Up Up Enter      # Verify Observations, now in fresh.Dat
wait_for "End of File"
[ "$(row 1)" = "  0" ] || fail "the placeholder in the list"
keys Enter
wait_for "Please press [RETURN]"
[ "$(row 8)" = "Date  (UT)  : 1995.1.1. 0" ] || fail "the placeholder verified"
keys Enter
wait_for "Remarks     :"
keys Enter
wait_for " Verify Observations"
{ for n in 0 1 3; do record "$WORK/moved.dat" 320 $n; done; } | cmp - "$VDS" || fail "Vds.dat changed"

keys Left Left              # Database, then round to EXIT
wait_row 8 " E X I T"
keys Enter
wait_exit 0
[ ! -e "$WORK/Temp.Dat" ] || fail "Temp.Dat left behind"
