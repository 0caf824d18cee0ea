#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One element export on the road a user takes: Hale-Bopp written for Dance of
# the Planets, then appended once more after answering N. The second argument
# is the importer that makes the elements file.
source "$(dirname "$0")/driver.sh"

IMPORT=$2
HERE=$(cd "$(dirname "$0")" && pwd)
(cd "$WORK" && "$IMPORT" "$HERE/ephemeris_comets.txt" > /dev/null) || fail "no elements file"

# q, e, i, node, perihelion argument and the date as year.MMDDd, then the name.
LINE="Hale-Bopp  0.922046 0.994905  89.7572 281.7618 130.6979 1997.03290 Hale-Bopp$(printf '%23s' '')"

export_hale_bopp() {
  wait_for " Convert to Dance"
  keys Down Enter           # Convert to Dance
  wait_for "Please enter name of converted file"
  keys d a n c e Enter
  if [ "${1:-}" = append ]; then
    wait_for "Overwrite ? (y/n)"
    keys n
  fi
  wait_for "End of File"
  keys Up Enter             # record 1 of 0..2
  wait_for "Exit = [ESC]      Continue = [RETURN]"
  keys Escape
  wait_for " Fileviewer"
  keys Up                   # back to the first item
}

start_program
wait_for " Input Elements"
keys Right Right Right      # Tools
export_hale_bopp
[ "$(cat "$WORK/dance.txt")" = "$LINE"$'\r' ] || fail "dance.txt: $(cat -A "$WORK/dance.txt")"
export_hale_bopp append
[ "$(cat "$WORK/dance.txt")" = "$LINE"$'\r\n'"$LINE"$'\r' ] || fail "dance.txt after N: $(cat -A "$WORK/dance.txt")"

keys Right                  # EXIT
wait_row 8 " E X I T"
keys Enter
wait_exit 0
