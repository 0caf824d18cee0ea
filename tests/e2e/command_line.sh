#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every program answers --version with its name, the version and the
# licence and explains itself on --help, in lines of at most 80 columns,
# and says so when its output cannot be written;
# orbivex refuses other arguments, and without a terminal it says so and
# ends at once, leaving nothing in its folder.
# Arguments: orbivex, the version, then every companion.
source "$(dirname "$0")/driver.sh"
VERSION=$2
shift 2

for program in "$PROGRAM" "$@"; do
  name=$(basename "$program")
  out=$("$program" --version) || fail "$name --version: status $?"
  [ "$(head -n 1 <<<"$out")" = "$name $VERSION" ] || fail "$name --version: \"$out\""
  grep -qF "License GPLv3+: GNU GPL version 3 or later" <<<"$out" || fail "$name --version names no licence: \"$out\""
  out=$("$program" --help) || fail "$name --help: status $?"
  [[ "$(head -n 1 <<<"$out")" == "Usage: $name"* ]] || fail "$name --help: \"$(head -n 1 <<<"$out")\""
  wide=$(LC_ALL=C.UTF-8 grep -E '.{81}' <<<"$out" || true)
  [ -z "$wide" ] || fail "$name --help has lines wider than 80 columns: $wide"
  status=0
  err=$("$program" --help 2>&1 >/dev/full) || status=$?
  [ "$status" = 1 ] || fail "$name --help >/dev/full: status $status"
  [ "$err" = "$name: cannot write standard output; what it was to show is lost" ] || fail "$name >/dev/full: $err"
done

status=0
err=$("$PROGRAM" --colour 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] || fail "orbivex --colour: status $status"
[ "$err" = "orbivex: unexpected argument --colour; usage: orbivex [--help | --version]" ] || fail "orbivex --colour: $err"

# Keys from /dev/null are an endless end of file, and in a session of its
# own no hangup would ever end the wait for them.
cd "$WORK"
for run in "" "setsid -w"; do
  status=0
  err=$(timeout 10 $run "$PROGRAM" </dev/null 2>&1) || status=$?
  [ "$status" = 1 ] || fail "${run:-plain} run without a terminal: status $status"
  [ "$err" = "orbivex: standard input is not a terminal" ] || fail "${run:-plain} run without a terminal: $err"
done

# In a terminal, with the output going elsewhere, and with a terminal type
# that this system does not know.
LC_ALL=C.UTF-8 tmux -u -L "$SERVER" -f /dev/null new-session -d -s main -x 80 -y 25 \
  "cd '$WORK' && '$PROGRAM' >.out 2>.err1; echo \$? >.status1; TERM=no-such-terminal '$PROGRAM' 2>.err2; echo \$? >.status2; sleep 30"
for _ in $(seq 100); do
  [ -s .status2 ] && break
  sleep 0.1
done
[ "$(cat .status1)" = 1 ] || fail "output to a file: status $(cat .status1)"
[ "$(cat .err1)" = "orbivex: standard output is not a terminal" ] || fail "output to a file: $(cat .err1)"
[ "$(cat .status2)" = 1 ] || fail "unknown terminal: status $(cat .status2)"
grep -qF 'the terminal "no-such-terminal" cannot be opened' .err2 || fail "unknown terminal: $(cat .err2)"
[ -z "$(ls "$WORK")" ] || fail "files left behind: $(ls "$WORK")"
