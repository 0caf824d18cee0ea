# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program in a tmux terminal of its own: start it in an empty
# folder, type keys, read the screen back, wait for its end.
# Sourced by the e2e cases; the first argument of a case is the program.

set -euo pipefail

PROGRAM=$1
WORK=$(mktemp -d)
SERVER="orbivex-e2e-$$"

# Ends the tmux server and waits until its process is gone (a zombie is
# gone enough: it no longer listens). A client started while the server is
# still shutting down reaches it, and fails with "server exited
# unexpectedly".
stop_server() {
  local pid
  pid=$(tmux -L "$SERVER" display-message -p -t main '#{pid}' 2>/dev/null) || return 0
  tmux -L "$SERVER" kill-server 2>/dev/null || true
  for _ in $(seq 300); do
    ps -o stat= -p "$pid" 2>/dev/null | grep -qv '^Z' || return 0
    sleep 0.1
  done
  echo "FAIL: the tmux server $pid did not end" >&2
  exit 1
}

# The server leaves its socket behind.
cleanup() {
  stop_server
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SERVER"
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  screen >&2 || true
  exit 1
}

# start_program [columns rows]: the program in $WORK, the terminal settings
# recorded before and after it so a test can see that they came back.
start_program() {
  local columns=${1:-80} rows=${2:-25}
  LC_ALL=C.UTF-8 tmux -u -L "$SERVER" -f /dev/null new-session -d -s main -x "$columns" -y "$rows" \
    "cd '$WORK' && stty -g > .stty-before && '$PROGRAM'; echo \$? > .status; stty -g > .stty-after; sleep 30"
}

screen() { tmux -L "$SERVER" capture-pane -p -t main; }
# The screen row n (1-based).
row() { screen | sed -n "${1}p"; }
# The same row with its colours as terminal escape sequences.
colour_row() { tmux -L "$SERVER" capture-pane -e -p -t main | sed -n "${1}p"; }
keys() { tmux -L "$SERVER" send-keys -t main "$@"; }
resize() { tmux -L "$SERVER" resize-window -t main -x "$1" -y "$2"; }

# record file size n: the bytes of record n (from 0) of a file of records of
# that size.
record() { dd if="$1" bs="$2" skip="$3" count=1 status=none; }
# counted file offset: the text of the counted string at that byte offset.
counted() {
  local length
  length=$(od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' ')
  dd if="$1" bs=1 skip=$(($2 + 1)) count="$length" status=none
}

# From the program's start to its configuration screen: Tools, and round
# the pull-down to " Configure ".
open_configuration() {
  wait_for " Input Elements"
  keys Left                    # EXIT
  wait_row 8 " E X I T"
  keys Left                    # Tools
  wait_for " Fileviewer"
  keys Up Up Enter
}

wait_for() {
  local text=$1
  for _ in $(seq 300); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "\"$text\" did not appear"
}

# Waits until screen row n holds the text.
wait_row() {
  local n=$1 text=$2
  for _ in $(seq 300); do
    [[ "$(row "$n")" == *"$text"* ]] && return 0
    sleep 0.1
  done
  fail "row $n did not show \"$text\""
}

# Waits for the program to end; its exit status must be the given one.
wait_exit() {
  local expected=$1
  for _ in $(seq 300); do
    if [ -s "$WORK/.status" ] && [ -s "$WORK/.stty-after" ]; then
      [ "$(cat "$WORK/.status")" = "$expected" ] || fail "exit status $(cat "$WORK/.status"), expected $expected"
      cmp -s "$WORK/.stty-before" "$WORK/.stty-after" || fail "the terminal settings were not restored"
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end"
}

# On the form of " Input Observations ": the comet and its designation, ESC
# in the ICQ code to the take-over question, Yes, and the date and time
# (1 March 1996, 1:30) that an observation is kept by, up to the question
# "Input correct ? (y/n)".
type_short_observation() {
  keys -l "$1"
  keys Enter
  keys -l "$2"
  keys Enter
  keys Escape
  wait_row 22 "Take over data ?"
  keys Enter
  wait_row 22 "Tail"
  for text in 1 3 1996 1 30; do
    keys -l "$text"
    keys Enter
  done
  wait_for "Input correct ? (y/n)"
}
