#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A signal that a program was started with ignored (under nohup, or SIGINT
# in a shell's background job) stays ignored: the import goes on and
# finishes, and the full-screen program keeps running until EXIT.
# Arguments: orbivex, orbivex-import.
source "$(dirname "$0")/driver.sh"
IMPORT=$2
LIST="$(dirname "$0")/../../data/CometEls.txt"

# Whether the process catches (SigCgt) or ignores (SigIgn) the signal.
signal_mask_has() {
  local pid=$1 field=$2 number=$3 mask
  mask=$(awk -v f="$field:" '$1 == f { print $2 }' "/proc/$pid/status")
  (((0x$mask >> (number - 1)) & 1))
}

# The importer reads its list from a pipe that stays open until the signals
# have come; it has taken over SIGTERM by then.
mkfifo "$WORK/list"
exec 3<>"$WORK/list"
(cd "$WORK" && trap '' INT HUP && exec "$IMPORT" - Komet <list >import.out 2>import.err 3>&-) &
importer=$!
for _ in $(seq 100); do
  signal_mask_has "$importer" SigCgt 15 && break
  sleep 0.05
done
signal_mask_has "$importer" SigCgt 15 || fail "the importer did not take over SIGTERM"
signal_mask_has "$importer" SigIgn 2 || fail "the importer took over the SIGINT it was given ignored"
signal_mask_has "$importer" SigIgn 1 || fail "the importer took over the SIGHUP it was given ignored"
kill -INT "$importer"
kill -HUP "$importer"
cat "$LIST" >&3
exec 3>&-
status=0
wait "$importer" || status=$?
[ "$status" = 0 ] || fail "the import ended with status $status: $(cat "$WORK/import.err")"
[[ "$(cat "$WORK/import.out")" == *" comets imported into Komet.dat: "* ]] || fail "the import said $(cat "$WORK/import.out")"

# The full-screen program, given SIGINT and SIGHUP ignored.
LC_ALL=C.UTF-8 tmux -u -L "$SERVER" -f /dev/null new-session -d -s main -x 80 -y 25 \
  "cd '$WORK' && stty -g > .stty-before && (trap '' INT HUP; exec '$PROGRAM'); echo \$? > .status; stty -g > .stty-after; sleep 30"
wait_for " Input Elements"
program=$(pgrep -P "$(tmux -L "$SERVER" display-message -p -t main '#{pane_pid}')")
[ -n "$program" ] || fail "the program's process was not found"
kill -INT "$program"
kill -HUP "$program"
keys Right
wait_for " Input Observations"
keys Right Right Right     # Ephemerides, Tools, EXIT
wait_row 8 " E X I T"
keys Enter
wait_exit 0
