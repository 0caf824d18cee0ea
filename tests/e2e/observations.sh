#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An observation typed through the terminal with a UT correction lands in a
# new observation file as one 320-byte record of the UT date, and the ICQ
# conversion writes it as a line under the template line.
source "$(dirname "$0")/driver.sh"

start_program
wait_for " Input Elements"
keys Left Left              # the Tools menu, " Configure " above the last item
wait_for " Fileviewer"
keys Up Up Enter
wait_for "C O N F I G U R A T I O N"
keys Down k
keys -l -- "-2"
keys Enter
wait_row 13 ":  -2.00"
keys Escape
wait_for "Take over data ?"
keys Enter
wait_for " Fileviewer"
[ "$(stat -c %s "$WORK/Orbivex.cfg")" = 53 ] || fail "the configuration should be saved"

keys Left Left              # Ephemerides, then Observations
wait_for " Input Observations"
keys Enter
wait_for "Time correction with :  -2.00"
for text in "Hale-Bopp" "C/1995 O1" "LOV01" "1" "3" "1996" "1" "30"; do
  keys -l "$text"
  keys Enter
done
wait_for "Input correct ? (y/n)"
# The name and the designation typed are shown as stored, without dots.
[ "$(row 3)" = "Comet       : Hale-Bopp$(printf '%26s' '')Prov. Name  : C/1995 O1" ] ||
  fail "the name and designation shown"
keys y
wait_row 8 "Date  (UT)  : 1996. 2.29. 979"
keys s
keys -l -- "-0.8"
keys Enter
keys a a
keys -l "10.5"
keys Enter
keys b
for text in "5" "25" "12.5" "7" "2.5" "45" "123"; do
  keys -l "$text"
  keys Enter
done
wait_for "Remarks     :"
keys -l "seen from the terminal"
keys Enter Enter Enter Enter
wait_for "Take over data ?"
keys Enter
wait_for " Verify Observations"   # back in the Observations menu

[ "$(stat -c %s "$WORK/Vds.dat")" = 320 ] || fail "Vds.dat should hold one record"
record=$(od -An -tx1 -v "$WORK/Vds.dat" | tr -d ' \n')
[ "${record:0:20}" = "2048616c652d426f7070" ] || fail "name: ${record:0:20}"       # 32, "Hale-Bopp"
[ "${record:92:12}" = "cc0702001d00" ] || fail "UT date: ${record:92:12}"         # 1996, 2, 29
[ "${record:104:12}" = "8a000000c074" ] || fail "thousandths: ${record:104:12}"   # 979

# ESC in a field ends the form at the take-over question; Yes asks for the
# date and time that an observation is kept by, and stores it with them.
keys Enter                  # Input Observations again
wait_for "Time correction with :  -2.00"
type_short_observation "Encke" "2P"
keys y
wait_for " Verify Observations"
[ "$(stat -c %s "$WORK/Vds.dat")" = 640 ] || fail "Vds.dat should hold two records"
record=$(record "$WORK/Vds.dat" 320 0 | od -An -tx1 -v | tr -d ' \n')
[ "${record:0:12}" = "20456e636b65" ] || fail "name: ${record:0:12}"           # 32, "Encke"
[ "${record:66:4}" = "0c32" ] || fail "designation: ${record:66:4}"           # 12, "2"
[ "${record:166:2}" = "00" ] || fail "the ICQ code not typed: ${record:166:2}"  # empty
[ "${record:92:12}" = "cc0702001d00" ] || fail "UT date: ${record:92:12}"       # 1996, 2, 29

keys Right Right            # Ephemerides, then Tools: " Configure " is remembered
wait_for " Fileviewer"
keys Down Down Enter
wait_for "Please enter name of converted file"
keys -l "obs"
keys Enter
wait_for "1. Observation to convert"
keys Enter
wait_for "Last Observation to convert"
keys Enter
wait_for "Convertation finished  [RETURN] = Exit"
keys Enter
wait_for " Fileviewer"

template="IIIYYYYMnL YYYY MM DD.DD eM/mm.m:r AAA.ATF/xxxx /dd.ddnDC /t.ttmANG ICQ XX*OBSxx"
line="   1995O1  1996 02 29.98  S -0.8 AA 10.5B 5  25  12.5  7   2.5   45        LOV01"
[ "$(printf '%s\r\n%s\r\n' "$template" "$line" | od -An -tx1)" = "$(od -An -tx1 "$WORK/obs.Icq")" ] ||
  fail "obs.Icq: $(cat -A "$WORK/obs.Icq")"

keys Right                  # the EXIT menu
wait_row 8 " E X I T"
keys Enter
wait_exit 0
