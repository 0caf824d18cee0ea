#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An observation typed while another program holds the observation file's
# lock: the screen says the file is in use and keeps the observation; once
# the other program lets go, RETURN stores it in front of the others.
source "$(dirname "$0")/driver.sh"

cat > "$WORK/observations.txt" <<'EOF'
Lemmon            | C/2025 A6 | 2025-11-02 | 17:45 | S | 4.7  | AA | 20.0 | L | 5 | 40 | 6.0  | 5 | 1.0  | 85  | TST01 | the older
EOF
MAKE_OBSERVATIONS="$(dirname "$PROGRAM")/orbivex-make-observations"   # built beside the program
(cd "$WORK" && "$MAKE_OBSERVATIONS" observations.txt Vds > /dev/null) || fail "no observation file"

start_program
wait_for " Input Elements"
# The other program is this script: it holds the lock of Vds.dat on a
# descriptor of its own until it lets go.
exec 4>"$WORK/.vds.dat.orbivex-lock"
flock 4
keys Right
wait_for " Input Observations"
keys Enter
wait_for "Time correction with"
type_short_observation "Encke" "2P"
keys y
wait_for "Vds.dat is in use by another ORBIVEX program"
wait_for "Try again = [RETURN]          Give up = [ESC]"
[ "$(stat -c %s "$WORK/Vds.dat")" = 320 ] || fail "nothing may be written while the file is in use"
keys Enter                  # still in use: asked again
sleep 1.5
wait_for "Vds.dat is in use by another ORBIVEX program"
flock -u 4
exec 4>&-
keys Enter
wait_for " Verify Observations"   # back in the Observations menu
[ "$(stat -c %s "$WORK/Vds.dat")" = 640 ] || fail "Vds.dat should hold two records"
[ "$(counted "$WORK/Vds.dat" 0)" = "Encke$(printf '%27s' '')" ] || fail "record 0: $(counted "$WORK/Vds.dat" 0)"
[ "$(record "$WORK/Vds.dat" 320 1 | dd bs=1 skip=1 count=6 status=none)" = "Lemmon" ] || fail "record 1"
[ ! -e "$WORK/.vds.dat.orbivex-lock" ] || fail "the lock file is left behind"
keys Left Left              # Database, then round to EXIT
wait_row 8 " E X I T"
keys Enter
wait_exit 0
