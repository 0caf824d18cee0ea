#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A program whose terminal disappears without a hangup signal reaching it
# (it runs in a session of its own) ends instead of spinning.
source "$(dirname "$0")/driver.sh"

LC_ALL=C.UTF-8 tmux -u -L "$SERVER" -f /dev/null new-session -d -s main -x 80 -y 25 \
  "cd '$WORK' && exec setsid -w sh -c 'echo \$\$ > .pid; exec \"$PROGRAM\"'"
wait_for " Input Elements"
pid=$(cat "$WORK/.pid")
tmux -L "$SERVER" kill-server
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || exit 0
  sleep 0.1
done
kill -KILL "$pid"
fail "the program went on after its terminal was gone"
