#!/usr/bin/env bash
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
keys Left Left Left Left    # Ephemerides, Observations, Database, then round to EXIT
wait_row 8 " E X I T"
[ ! -e "$WORK/Orbivex.cfg" ] || fail "nothing should be written"
keys Enter
wait_exit 0
