#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orbivex-season in a terminal over the demo data: the season of C/2023 A3
# in the autumn of 2024, its table ending in the nights of its windows, and
# its picture the one the README shows; the same nights as CSV.
# Arguments: orbivex-season, orbivex-import, orbivex-make-observations.
source "$(dirname "$0")/driver.sh"

IMPORT=$2
MAKE_OBSERVATIONS=$3
HERE=$(cd "$(dirname "$0")" && pwd)
cd "$WORK"
"$IMPORT" "$HERE/../../data/CometEls.txt" >/dev/null || fail "no elements file"
"$MAKE_OBSERVATIONS" "$HERE/../../data/Observations.txt" Vds >/dev/null || fail "no observations file"

SEASON="--from 2024-09-01 --to 2024-12-31 --twilight nautical"
LC_ALL=C.UTF-8 tmux -u -L "$SERVER" -f /dev/null new-session -d -s main -x 120 -y 25 \
  "cd '$WORK' && '$PROGRAM' $SEASON --svg season.svg tsuchinshan 2>.err; echo \$? >.status; sleep 30"
wait_for "Window at least 10.0 deg high: first night 2024-10-15, last 2024-12-31; the longest 2024-11"
for _ in $(seq 100); do
  [ -s .status ] && break
  sleep 0.1
done
[ "$(cat .status)" = 0 ] || fail "status $(cat .status)"
[ "$(screen | grep -c '^2024-12-31  2024-12-31 18:..  ..\..  18:..  19:..')" = 1 ] || fail "no window on the last night"
# The demo's elements of 2026, moved back under the planets, need no note.
! grep -qF "positions uncertain" .err || fail "a note on the elements' age: $(cat .err)"
cmp -s season.svg "$HERE/../../docs/season-demo.svg" || fail "season.svg is not the README's picture"

# shellcheck disable=SC2086
"$PROGRAM" $SEASON --csv tsuchinshan >season.csv 2>.err || fail "--csv: status $?"
[ "$(wc -l <season.csv)" = 123 ] || fail "--csv: $(wc -l <season.csv) lines"
[ "$(head -n 1 season.csv)" = "date,best_time_ut,best_altitude_degrees,visible_from_ut,visible_until_ut,window_hours,magnitude,elongation_degrees,moon_percent,moon_distance_degrees,darkness,twilight_degrees" ] ||
  fail "--csv: $(head -n 1 season.csv)"
grep -qF "orbivex-season: Window at least 10.0 deg high: first night 2024-10-15" .err || fail "--csv: $(cat .err)"
