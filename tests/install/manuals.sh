#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# manuals.sh COMMANDS MANUALS BIN: for each command that the file COMMANDS
# names, its page MANUALS/NAME.1 renders with groff without a warning, names
# every option that BIN/NAME --help lists, and states the licence.
set -euo pipefail
commands=$1 manuals=$2 bin=$3
command -v groff >/dev/null || { echo "FAIL: the check of the manual pages needs groff: sudo apt-get install groff-base" >&2; exit 1; }

failed=0
while read -r command; do
  page=$manuals/$command.1
  warnings=$(groff -man -ww -Tutf8 -z "$page" 2>&1) || true
  if [ -n "$warnings" ]; then
    echo "FAIL: $page: $warnings" >&2
    failed=1
  fi
  # groff's minus signs as the shell writes them.
  text=$(sed 's/\\-/-/g' "$page")
  if ! grep -qF "GNU GPL version 3 or later" <<<"$text" ||
      ! grep -qF "This is free software; see the source for copying conditions." <<<"$text"; then
    echo "FAIL: $page does not state the licence" >&2
    failed=1
  fi
  help=$("$bin/$command" --help) || { echo "FAIL: $command --help" >&2; failed=1; continue; }
  for option in $(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u); do
    if ! grep -qwF -- "$option" <<<"$text"; then
      echo "FAIL: $page does not describe $option of $command --help" >&2
      failed=1
    fi
  done
done <"$commands"
exit $failed
