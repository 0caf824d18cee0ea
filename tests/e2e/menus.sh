#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The title frame, the pull-downs under the cursor keys, and the way out.
source "$(dirname "$0")/driver.sh"

start_program
wait_for "O R B I V E X"
# capture-pane drops the blanks at the end of a row
[ "$(row 2)" = "$(printf '%33s' '')O R B I V E X" ] || fail "title row"
[ "$(row 4)" = "$(printf '%33s' '')Version 3.10" ] || fail "version row"
[[ "$(row 6)" == " Database      Observations          Ephemerides         Tools          E X I T"* ]] || fail "menu bar"
# red title frame, blue name panel, grey menu bar
[[ "$(colour_row 2)" == *"44m"*"41m"* ]] || fail "title colours: $(colour_row 2 | cat -v)"
[[ "$(colour_row 6)" == *"47m"* ]] || fail "menu bar colours"
[[ "$(row 25)" == *"← Select →"*"↑ Options ↓"*"[RETURN]"* ]] || fail "options line"
wait_for " Input Elements"
[[ "$(row 15)" == " Copy Elements"* ]] || fail "Database pull-down"

keys Right
wait_for " Input Observations"
keys Right
wait_for " Calculate Ephemerides"
keys Right
wait_for " Fileviewer"
[[ "$(row 15)" == *" Configure"* ]] || fail "Tools pull-down"

# Keys of a real keyboard on the configuration screen: an umlaut typed as
# UTF-8, Ctrl-@, Ctrl-C, a function key, PgUp and Backspace in a name field,
# then a number and Enter from the numeric keypad.
touch "$WORK/Komet.dat"
keys Up Up KPEnter
wait_for "C O N F I G U R A T I O N"
keys Down Down k
wait_row 14 ": ........"
keys -l "Kö"
keys C-Space x C-c F1 PPage BSpace
wait_row 14 ": Kö......"
keys Enter                  # no such file: asked again, and emptied it is Komet
wait_row 14 ": ........"
keys Enter Down Down k
wait_row 16 ": ......"
keys KP4 KP8 KP. KP5 KPEnter
wait_row 16 ":  48.50"
keys Escape
wait_for "Take over data ?"
keys Right Enter
wait_for " Fileviewer"
keys Left Left Left Left    # Ephemerides, Observations, Database, then round to EXIT
wait_row 8 " E X I T"
[ ! -e "$WORK/Orbivex.cfg" ] || fail "nothing should be written"
keys Enter
wait_exit 0
