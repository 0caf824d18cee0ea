#!/usr/bin/env bash
# The terminal comes back when the program is ended by a signal, and when a
# disk error ends it with the run-time error report.
source "$(dirname "$0")/driver.sh"

start_program
wait_for " Input Elements"
pane=$(tmux -L "$SERVER" display-message -p -t main '#{pane_pid}')
kill -TERM "$(pgrep -P "$pane" -x orbivex)"
wait_exit 143

rm -f "$WORK/.status" "$WORK/.stty-before" "$WORK/.stty-after"
tmux -L "$SERVER" kill-server
mkdir "$WORK/Orbivex.cfg"    # the configuration cannot be written over a folder
start_program
wait_for " Input Elements"
keys Left                    # EXIT
wait_row 8 " E X I T"
keys Left                    # Tools, then round to " Configure "
wait_for " Fileviewer"
keys Up Up Enter
wait_for "C O N F I G U R A T I O N"
keys Escape
wait_for "Take over data ?"
keys Enter
wait_exit 1
wait_for "Runtime error 5: $WORK/Orbivex.cfg"
