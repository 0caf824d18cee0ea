#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An ICQ archive brought in with orbivex-icq comes out of the Tools menu's
# " Convert Obs. (ICQ) " line for line, the numbered comets by their number
# and the columns the record has no field for in their places; Verify shows
# those columns in the last remark line, and a second import adds nothing.
source "$(dirname "$0")/driver.sh"
ICQ=$3

# Columns 1-11 comet, 12-25 date, 26 note, 27-33 method and magnitude, ...,
# 69-75 publication, 76-80 observer.
hale_bopp="   1995O1  1997 03 09.00 &S -0.7:AA  0.0E     1 >12.5 s8/>15.0  340 ICQ 22*LOV01"
pons_brooks=" 12        2024 04 02.81  S  4.6 TK  5.0B    10   5.5  4                   LOV01"
fragment=" 73       c2006 05 12.09  S  7.1 TK 20.3L 5  57   4.5  6            ICQ XX LOV01"
printf '%s\r\n' "IIIYYYYMnL YYYY MM DD.DD eM/mm.m:r AAA.ATF/xxxx /dd.ddnDC /t.ttmANG ICQ XX*OBSxx" \
  "$fragment" "$hale_bopp" "" "$pons_brooks" > "$WORK/archive.txt"

(cd "$WORK" && "$ICQ" --import archive.txt > summary.txt 2> skipped.txt) || fail "the import failed"
[ "$(cat "$WORK/summary.txt")" = "3 observations added to Vds.dat, 0 already there, 2 lines skipped" ] ||
  fail "summary: $(cat "$WORK/summary.txt")"
grep -qF "line 4: blank line" "$WORK/skipped.txt" || fail "skipped: $(cat "$WORK/skipped.txt")"
[ "$(stat -c %s "$WORK/Vds.dat")" = 960 ] || fail "Vds.dat should hold three records"
cp "$WORK/Vds.dat" "$WORK/imported.dat"

start_program
wait_for " Input Elements"
keys Left Left              # the Tools menu
wait_for " Fileviewer"
keys Enter                  # Convert Obs. (ICQ), the first item
wait_for "Please enter name of converted file"
keys -l "archive"
keys Enter
wait_for "1. Observation to convert"
keys Up Up Enter            # record 0, the newest
wait_for "Last Observation to convert"
keys Enter                  # record 2, the oldest
wait_for "Convertation finished  [RETURN] = Exit"
keys Enter
wait_for " Fileviewer"

# The file runs newest first, so the conversion gives the lines in that order.
template="IIIYYYYMnL YYYY MM DD.DD eM/mm.m:r AAA.ATF/xxxx /dd.ddnDC /t.ttmANG ICQ XX*OBSxx"
expected=$(printf '%s\r\n' "$template" "$pons_brooks" "$fragment" "$hale_bopp" | od -An -tx1)
[ "$expected" = "$(od -An -tx1 "$WORK/archive.Icq")" ] || fail "archive.Icq: $(cat -A "$WORK/archive.Icq")"
# orbivex-icq gives out the same lines, oldest first.
(cd "$WORK" && "$ICQ" --template > given.icq) || fail "orbivex-icq gave nothing out"
expected=$(printf '%s\r\n' "$template" "$hale_bopp" "$fragment" "$pons_brooks" | od -An -tx1)
[ "$expected" = "$(od -An -tx1 "$WORK/given.icq")" ] || fail "given out: $(cat -A "$WORK/given.icq")"

keys Left Left              # Ephemerides, then Observations
wait_for " Input Observations"
keys Down Enter             # Verify Observations
wait_for "End of File"
keys Enter                  # record 2, Hale-Bopp
wait_for "Please press [RETURN]"
[[ "$(row 3)" == "Comet       : C/1995 O1"*"Prov. Name  : C/1995 O1"* ]] || fail "the comet verified: $(row 3)"
[[ "$(row 10)" == "Brightness  : -0.7:"* ]] || fail "the brightness verified: $(row 10)"
keys Enter
wait_row 4 "ICQ 23[00] 26[&] 55[s] 69-75[ICQ 22*]"
keys Enter
wait_for " Correct Observations"

# The notes, kept to be written a block at a time, still come before the
# summary where both go to one file.
(cd "$WORK" && "$ICQ" --import archive.txt > both.txt 2>&1) || fail "the second import failed"
printf '%s\n' "orbivex-icq: line 1: the template line of the columns" "orbivex-icq: line 4: blank line" \
  "0 observations added to Vds.dat, 3 already there, 2 lines skipped" | cmp -s - "$WORK/both.txt" ||
  fail "second import: $(cat "$WORK/both.txt")"
cmp -s "$WORK/Vds.dat" "$WORK/imported.dat" || fail "the second import changed Vds.dat"

keys Right                  # Ephemerides
keys Right Right            # Tools, EXIT
wait_row 8 " E X I T"
keys Enter
wait_exit 0
