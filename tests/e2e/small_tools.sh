#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The small tools on the road a user takes: the scale of an image from
# Betelgeuse and Rigel 75 mm apart, M0 from one observation, and a text file
# read in the file viewer and scrolled by one line.
source "$(dirname "$0")/driver.sh"

for n in $(seq -w 1 30); do printf 'Line %s of the notes\r\n' "$n"; done > "$WORK/notes.txt"

start_program
wait_for " Input Elements"
keys Right Right Right      # Tools
wait_for " Fileviewer"

keys Down Down Down Down Down Enter   # Measure Images
wait_for "Coordinates of star   1 :"
# 5h 55m 10s +7 24' 25" and 5h 14m 32s -8 12' 6", then the distance in mm.
for text in 5 55 10 7 24 25 5 14 32 -8 12 6 75; do
  keys -l -- "$text"
  keys Enter
done
wait_for "Please press [RETURN]"
# 18.6058 deg apart, and 0.248077 deg to the millimetre.
[ "$(row 20)" = "$(printf '%9s' '')18    36        20.91" ] || fail "the distance of the stars"
[ "$(row 22)" = "$(printf '%26s' '') 0    14        53.08" ] || fail "the scale of the image"
keys Enter
wait_for " Fileviewer"

keys Down Enter             # Calculate M0
wait_for "Calculation of Brightnessparameter  M0"
for text in 8.0 2.00 1.00; do
  keys -l "$text"
  keys Enter
done
wait_for "Please press [RETURN]"
[ "$(row 14)" = "$(printf '%10s' '')New parameter   M0     :   5.0" ] || fail "M0"
keys Enter
wait_for " Fileviewer"

# ESC in a field of either tool goes back to the menu, nothing computed.
keys Enter                  # Calculate M0 again
wait_for "Calculation of Brightnessparameter  M0"
keys -l "8.0"
keys Enter
wait_row 10 "Observed brightness    :   8.0"
keys Escape
wait_for " Fileviewer"
keys Up Enter               # Measure Images
wait_for "Coordinates of star   1 :"
keys 5 Enter 5
keys Escape
wait_for " Fileviewer"
keys Down                   # back on Calculate M0

keys Down Down Enter        # Fileviewer
wait_for "Please input the complete filename (max. 12 figures)"
wait_row 11 "notes.txt"
keys Enter
keys -l "notes.txt"
keys Enter
wait_for "[ESC] = Exit"
[ "$(row 1)" = "$(printf '%32s' '')Fileviewer" ] || fail "the viewer's title bar"
[ "$(row 2)" = "Line 01 of the notes" ] || fail "the first line"
[ "$(row 23)" = "Line 22 of the notes" ] || fail "the 22nd line"
keys Down
wait_row 23 "Line 23 of the notes"
[ "$(row 2)" = "Line 02 of the notes" ] || fail "the view after one line down"
keys Escape
wait_for " Calculate M0"

keys Right                  # EXIT
wait_row 8 " E X I T"
keys Enter
wait_exit 0
