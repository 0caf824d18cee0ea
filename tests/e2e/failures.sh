#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The terminal comes back when the program is ended by a signal, and a
# configuration that cannot be written is said before its screen, after which
# the program goes on.
source "$(dirname "$0")/driver.sh"

start_program
wait_for " Input Elements"
pane=$(tmux -L "$SERVER" display-message -p -t main '#{pane_pid}')
kill -TERM "$(pgrep -P "$pane" -x orbivex)"
wait_exit 143

rm -f "$WORK/.status" "$WORK/.stty-before" "$WORK/.stty-after"
stop_server
mkdir "$WORK/Orbivex.cfg"    # the configuration cannot be written over a folder
start_program
open_configuration
wait_for "Error in filename Orbivex.cfg - read only"
keys Enter
wait_for " Fileviewer"          # back in the Tools menu
keys Right                      # EXIT
wait_row 8 " E X I T"
keys Enter
wait_exit 0
